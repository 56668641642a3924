#!/usr/bin/env bash
# Shows the installation tools at work on a throw-away installation (never on build/Ordavin):
# builds, lays out a temporary program folder with a catalogue and an area database of the
# older schema, stages the new program files in its tempDir, then runs dravek and velmor as an
# installer would and prints their exit codes, the result file and the migrated catalogue.
# With DISPLAY set their windows show; without it they run headless.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILT="$ROOT/build/Ordavin"
DEMO="$(mktemp -d /tmp/ordavin-tools-demo.XXXXXX)"
INST="$DEMO/Ordavin"
TOOLS="$DEMO/installer"

mkdir -p "$INST/tempDir" "$TOOLS"
cp -a "$BUILT/." "$INST/tempDir/"                       # the new version, staged
cp -a "$BUILT/ordvin" "$BUILT/Help" "$BUILT/Reporty" "$INST/"  # the installed one
rm -f "$INST/tempDir/Database/Default/Default.add"*
mkdir -p "$INST/Database/Default" "$INST/Database/12345678_20140101" "$INST/Database/12345678_20150101"
sqlite3 "$INST/Database/Default/Default.add" <<'SQL'
CREATE TABLE databases (ID INTEGER PRIMARY KEY AUTOINCREMENT, CKU CHAR(15), Nazov VARCHAR(40),
  selected BOOLEAN DEFAULT 0, dbName VARCHAR(50), dbObec VARCHAR(50), dbOkres VARCHAR(50));
INSERT INTO databases (CKU, Nazov, dbName) VALUES ('KU123456', 'Ukážková obec', '12345678_20140101'),
  ('KU654321-032015', 'Druhá obec', '12345678_20150101');
SQL
for db in 12345678_20140101 12345678_20150101; do
  sqlite3 "$INST/Database/$db/$db.add" "CREATE TABLE KN_VL (ID_PK INTEGER PRIMARY KEY AUTOINCREMENT,
    CLV NUMERIC, VLA VARCHAR(100)); CREATE TABLE KN_KatUdaje (KatNazov VARCHAR(100),
    DatabCreateDatum TEXT, FileCreateDatum VARCHAR(30)); INSERT INTO KN_KatUdaje VALUES ('Obec', '', '');"
done
cp "$BUILT/velmor" "$BUILT/dravek" "$TOOLS/"
cp -r "$BUILT/CSV" "$TOOLS/"
printf '[Path]\r\nValue=%s\r\n' "$INST" > "$TOOLS/InstallPath.ini"

set +e
"$TOOLS/dravek"; echo "dravek ended with $?"
"$TOOLS/velmor"; echo "velmor ended with $?"
set -e
echo "Result file:"; cat "$INST/tempDir/UpdateDB/InstallPath.ini"; echo
echo "Catalogue after the update:"
sqlite3 -header "$INST/Database/Default/Default.add" 'SELECT ID, CKU, CkuMenoSuboru, Rok, Mesiac, dbName FROM databases'
echo "Logs: $TOOLS/ErrorLogFile.log (if any). The demo installation stays in $DEMO."
