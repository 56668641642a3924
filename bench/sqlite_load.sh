# Shared by the benchmarks that compare with the sqlite3 tool's own load of an area (sourced).
#
#   sqlite_load_prepare ROOT IMPORTED_DB WORKDIR
#       writes every KN_ table of an imported area database to WORKDIR/<table>.csv and the load
#       script WORKDIR/load.sql (WAL, as the program's connections; one transaction; .import).
#   sqlite_load_seconds ROOT WORKDIR
#       loads the CSV files into a fresh database of the shipped CreateTables.sql schema
#       (WORKDIR/reference.db) and prints the seconds the load took.

SQLITE_LOAD_TABLES=(KN_PA KN_EP KN_CS KN_BP KN_VL KN_PV KN_NJ KN_DRP KN_UMP KN_DON KN_DRV KN_CIB KN_BNP KN_KatUdaje KN_PKK)

sqlite_load_prepare() {
  local root="$1" imported="$2" work="$3" t
  {
    echo "PRAGMA journal_mode=WAL;"
    echo "BEGIN;"
    for t in "${SQLITE_LOAD_TABLES[@]}"; do
      sqlite3 -csv "$imported" "SELECT * FROM $t" > "$work/$t.csv"
      echo ".import --csv $work/$t.csv $t"
    done
    echo "COMMIT;"
  } > "$work/load.sql"
}

sqlite_load_seconds() {
  local root="$1" work="$2" start end
  rm -f "$work/reference.db" "$work/reference.db-wal" "$work/reference.db-shm"
  sqlite3 "$work/reference.db" < "$root/shipped/Database/Default/CreateTables.sql"
  start="$(date +%s.%N)"
  sqlite3 "$work/reference.db" < "$work/load.sql" > /dev/null
  end="$(date +%s.%N)"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
