-- Tables of one area database (one cadastral area and data period).
-- Run by the program on a new or damaged area database; uses only SQLite's built-in
-- functions and collations, so the sqlite3 tool can run it as well.
-- Fixed-point columns have NUMERIC affinity and whole-number columns INTEGER affinity, so a
-- whole number always reads back as an integer ("15/2", never "15.0/2.0").

-- Parcels of register C.
CREATE TABLE KN_PA (
  ID_PK    INTEGER PRIMARY KEY AUTOINCREMENT,
  CPA_PK   INTEGER,
  CPA_Kmen NUMERIC,
  CPA_Podl NUMERIC,
  CPA_Diel INTEGER,
  CEL_FK   NUMERIC,
  CLV      NUMERIC,
  CLM      INTEGER,
  VYM      INTEGER,
  DRP      NUMERIC,
  DON      INTEGER,
  DRV      INTEGER,
  UMP      INTEGER,
  PKK      INTEGER,
  PVZC     INTEGER,
  PVZR     NUMERIC,
  CEN      INTEGER,
  PRP      INTEGER,
  SPN      INTEGER,
  PEC      INTEGER
);

-- Parcels of register E.
CREATE TABLE KN_EP (
  ID_PK    INTEGER PRIMARY KEY AUTOINCREMENT,
  CLM      INTEGER,
  CLV      NUMERIC,
  CPA      INTEGER,
  CPA_Kmen NUMERIC,
  CPA_Podl NUMERIC,
  CPA_Diel INTEGER,
  CPU      INTEGER,
  DRP      NUMERIC,
  DRV      INTEGER,
  NDP      INTEGER,
  PCP      INTEGER,
  PRP      INTEGER,
  PVZC     INTEGER,
  PVZR     NUMERIC,
  SPN      INTEGER,
  UMP      INTEGER,
  VYM      INTEGER
);

-- Buildings.
CREATE TABLE KN_CS (
  ID_PK    INTEGER PRIMARY KEY AUTOINCREMENT,
  CLV      INTEGER,
  CPA_FK   INTEGER,
  CPA_Kmen NUMERIC,
  CPA_Podl NUMERIC,
  CPA_Diel INTEGER,
  DRS      INTEGER,
  PEC      INTEGER,
  PKK      VARCHAR(100),
  PVZC     INTEGER,
  PVZR     NUMERIC,
  VYM      INTEGER
);

-- Flats and non-residential spaces.
CREATE TABLE KN_BP (
  ID_PK INTEGER PRIMARY KEY AUTOINCREMENT,
  BNP   INTEGER,
  CIB   INTEGER,
  CIP   INTEGER,
  CIT   INTEGER,
  MEN   INTEGER,
  CIV   VARCHAR(50),
  CNP   VARCHAR(50),
  CLV   INTEGER,
  PCS   INTEGER,
  PEC   INTEGER,
  PVZC  INTEGER,
  PVZR  INTEGER,
  VYM   INTEGER,
  MSS   INTEGER
);

-- Users (tenants).
CREATE TABLE KN_NJ (
  ID_PK  INTEGER PRIMARY KEY AUTOINCREMENT,
  CEL_PK INTEGER,
  ICO    VARCHAR(20),
  NAJ    VARCHAR(300),
  PVZ    INTEGER,
  SEK    INTEGER,
  SIP    INTEGER,
  TID    INTEGER
);

-- Owners, one row per owner and ownership sheet.
CREATE TABLE KN_VL (
  ID_PK INTEGER PRIMARY KEY AUTOINCREMENT,
  CLV   NUMERIC,
  PCS   NUMERIC,
  CIT   INTEGER,
  MEN   INTEGER,
  VLA   VARCHAR(500),
  ICO   VARCHAR(20),
  RCI   VARCHAR(20),
  PVZC  NUMERIC,
  PVZR  NUMERIC,
  TID   INTEGER,
  TVL   INTEGER,
  DRU   INTEGER,
  STA   INTEGER,
  STB   INTEGER,
  TUC   INTEGER,
  KPV   INTEGER,
  CPO   VARCHAR(50),
  DOP   VARCHAR(100),
  MEV   VARCHAR(100),
  MNO   VARCHAR(100),
  MST   VARCHAR(100),
  PRV   VARCHAR(100),
  PSC   VARCHAR(20),
  PRI   VARCHAR(100),
  ROD   VARCHAR(100),
  ROV   VARCHAR(100),
  STT   VARCHAR(100),
  TIP   VARCHAR(100),
  TIZ   VARCHAR(100),
  ULC   VARCHAR(100)
);

-- Rights and legal relations; CDE = 3 is an acquisition title.
CREATE TABLE KN_PV (
  ID_PK INTEGER PRIMARY KEY AUTOINCREMENT,
  CDE   INTEGER,
  CLV   INTEGER,
  PCS   INTEGER,
  POZ   VARCHAR(1000),
  PVZC  INTEGER,
  PVZR  INTEGER,
  DRF   INTEGER,
  IDN   INTEGER,
  IDT   INTEGER,
  KPV   INTEGER,
  IDU   VARCHAR(50)
);

-- One row describing the import; the columns stand in this order.
CREATE TABLE KN_KatUdaje (
  KatNazov         VARCHAR(100),
  DatabCreateDatum TEXT DEFAULT (datetime('now','localtime')),
  FileCreateDatum  VARCHAR(30),
  CKU              CHAR(8)
);

-- Code tables: the code, then its description. Filled by the program after every import.
CREATE TABLE KN_DRP (DRP_ID INTEGER, DRP VARCHAR(100));
CREATE TABLE KN_UMP (UMP_ID INTEGER, UMP VARCHAR(100));
CREATE TABLE KN_DON (DON_ID INTEGER, DON VARCHAR(100));
CREATE TABLE KN_DRV (DRV_ID INTEGER, DRV VARCHAR(100));
CREATE TABLE KN_CIB (CIB_ID INTEGER, CIB VARCHAR(100));
CREATE TABLE KN_BNP (BNP_ID INTEGER, BNP VARCHAR(100));
CREATE TABLE KN_PKK (PKK_ID INTEGER, PKK VARCHAR(255));

-- Look-ups by parcel number, by sheet and by key.
CREATE INDEX KN_PA_CPA    ON KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel);
CREATE INDEX KN_EP_CPA_NR ON KN_EP (CPA_Kmen, CPA_Podl, CPA_Diel);
CREATE INDEX KN_PA_CPA_PK ON KN_PA (CPA_PK);
CREATE INDEX KN_EP_CPA    ON KN_EP (CPA);
CREATE INDEX KN_PA_CLV    ON KN_PA (CLV);
CREATE INDEX KN_EP_CLV    ON KN_EP (CLV);
CREATE INDEX KN_CS_CLV    ON KN_CS (CLV);
CREATE INDEX KN_CS_CPA_FK ON KN_CS (CPA_FK);
CREATE INDEX KN_BP_CLV    ON KN_BP (CLV, PCS);
CREATE INDEX KN_VL_CLV    ON KN_VL (CLV, PCS);
CREATE INDEX KN_PV_CLV    ON KN_PV (CLV, PCS);
CREATE INDEX KN_NJ_CEL_PK ON KN_NJ (CEL_PK);
