[HURL]	<A HREF="index.html"></A>
[CREDIT]	<!-- This page was created by Quorvane Pro-->
[QUOR]	Quorvane Pro for Windows
[COPY]	&copy;
[REG]	&reg;
[TM]	&trade;
[NBSP]	&nbsp;
[TOP]	<A HREF="#top">Back to the top</A>
[MAIL]	<A HREF="mailto:name@example.com">name@example.com</A>
[DOCTYPE]	<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
