-- What a PostgreSQL server needs after the schema. A LIKE on a
-- case-insensitive (citext) column can use no index there, so the program
-- spells it as ILIKE on the column's text; these indexes over that text serve
-- the department subtree conditions. The start-up makes the same index on a
-- server database filled before it existed (Database::addMissingLikeIndex).

CREATE INDEX ix_sthrEmployee_iflag_sDeptNo_like ON sthrEmployee (iflag, (sDeptNo::text) text_pattern_ops)
  INCLUDE (sDeptNo, iEmplyID);
