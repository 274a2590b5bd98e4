[SIGN]	Résumé — me
[org]	lower case twin
[ORG]	first wins
