[ORG]	The Hand-Written Web Company
[MAIL]	<A HREF="mailto:me@example.com">me@example.com</A>
[HR]	<HR>
