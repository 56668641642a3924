# Shared by the benchmarks that compare with the sqlite3 tool's own load of an area (sourced).
#
#   sqlite_load_prepare ROOT IMPORTED_DB WORKDIR [SETTINGS]
#       writes every KN_ table of an imported area database to WORKDIR/<table>.csv and the load
#       script WORKDIR/load.sql: the connection's settings, then in one transaction each table's
#       rows (.import), then the schema's indexes, made after the rows as the import makes them.
#       SETTINGS are the pragmas the load starts with (default: WAL, as the program's connections).
#   sqlite_load_seconds ROOT WORKDIR
#       loads the CSV files into a fresh database of the shipped CreateTables.sql schema without
#       its indexes (WORKDIR/reference.db) and prints the seconds the load took, indexes included.

SQLITE_LOAD_TABLES=(KN_PA KN_EP KN_CS KN_BP KN_VL KN_PV KN_NJ KN_DRP KN_UMP KN_DON KN_DRV KN_CIB KN_BNP KN_KatUdaje KN_PKK)

sqlite_load_prepare() {
  local root="$1" imported="$2" work="$3" settings="${4:-PRAGMA journal_mode=WAL;}" t
  # The schema's own index statements, and the same schema without them.
  rm -f "$work/schema.db"
  sqlite3 "$work/schema.db" < "$root/shipped/Database/Default/CreateTables.sql"
  sqlite3 "$work/schema.db" "SELECT sql || ';' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL" > "$work/indexes.sql"
  sqlite3 "$work/schema.db" "SELECT 'DROP INDEX \"' || name || '\";' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL" \
    | sqlite3 "$work/schema.db"
  {
    echo "$settings"
    echo "BEGIN;"
    for t in "${SQLITE_LOAD_TABLES[@]}"; do
      sqlite3 -csv "$imported" "SELECT * FROM $t" > "$work/$t.csv"
      echo ".import --csv $work/$t.csv $t"
    done
    cat "$work/indexes.sql"
    echo "COMMIT;"
  } > "$work/load.sql"
}

sqlite_load_seconds() {
  local root="$1" work="$2" start end
  rm -f "$work/reference.db" "$work/reference.db-wal" "$work/reference.db-shm" "$work/reference.db-journal"
  cp "$work/schema.db" "$work/reference.db"
  start="$(date +%s.%N)"
  sqlite3 "$work/reference.db" < "$work/load.sql" > /dev/null
  end="$(date +%s.%N)"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
