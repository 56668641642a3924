-- The catalogue of area databases (Database/Default/Default.add): one row per imported
-- cadastral area and data period. The build creates Default.add from this script only when
-- the file is missing; uses only SQLite's built-in functions and collations.
CREATE TABLE databases (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  CkuMenoSuboru CHAR(8),
  Rok           CHAR(4),
  Mesiac        CHAR(2),
  CKU           CHAR(20),
  Nazov         VARCHAR(40),
  selected      BOOLEAN DEFAULT 0,
  dbName        VARCHAR(50),
  dbObec        VARCHAR(50),
  dbOkres       VARCHAR(50)
);
CREATE INDEX databases_dbName ON databases (dbName);
CREATE INDEX databases_CKU ON databases (CKU);
