no tab here
[OPEN	never closed
[A]B]	inner bracket

