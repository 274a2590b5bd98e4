[CAFE]	café
[EURO]	€ 5
