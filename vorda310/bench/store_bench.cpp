// The record store beside SQLite on the same work, with SQLite set up as its users would for
// it: a table clustered on the key (WITHOUT ROWID), as the engine's records are. 100 000 records
// of a text key and three attributes (long, double, text) inserted in random key order inside
// one quick-update batch (SQLite: one transaction, a prepared statement), the same in key
// order, 100 000 random look-ups by key inside a read batch, and one full walk in key order.
// Every case reads all three attributes on both sides, and both sides sync their writes to the
// disk (the engine's journal, SQLite's rollback journal with synchronous=FULL). Then half of the
// records deleted by key in random order inside one batch (one transaction), from a copy of the
// full file. Prints each pair's ratio and the files' sizes after the random inserts. Then a
// project of about 4 MB copied from its disk file into an in-memory file, as a project is opened.
// Last, what one write costs on files of about 0.3, 1.2 and 4 MB: a single save outside a batch
// (the file opened, written back and closed) replacing a record of the file or adding one, beside
// a batch of 200 saves replacing records, with the bytes each hands to the system and its time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vorda.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kRecords = 100000;
const int kPageSize = 4096;
const int kExtraCachePages = 18;  // the most the engine keeps: 20 cache pages

struct Row {
    std::string member;
    int32_t number;
    double value;
    std::string text;
};

std::string folder;
std::vector<Row> rows;          // in random key order
std::vector<Row> sortedRows;    // the same in key order
std::vector<int> lookupOrder;   // random indexes into rows
vdd_databasehandle dictionary = -1;

std::string VordaFile(const char* name) { return folder + "/" + name + ".db"; }
std::string SqliteFile(const char* name) { return folder + "/" + name + ".sqlite"; }

void Prepare() {
    char pattern[] = "/tmp/vordabench-XXXXXX";
    folder = mkdtemp(pattern);
    std::mt19937 random(42);
    for (int i = 0; i < kRecords; ++i) {
        char member[21];
        std::snprintf(member, sizeof member, "key%08u", static_cast<unsigned>(random()));
        rows.push_back(Row{member, static_cast<int32_t>(i), i * 0.5, "text of record " + std::to_string(i)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.member < b.member; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.member == b.member; }),
               rows.end());
    sortedRows = rows;
    std::shuffle(rows.begin(), rows.end(), random);
    for (int i = 0; i < kRecords; ++i) lookupOrder.push_back(static_cast<int>(random() % rows.size()));
    vdsetwarningmode(0);
    dictionary = vdd_createdatabase("bench", kPageSize, 0, 1, 4, 20, 0);
}

// ---- the engine ------------------------------------------------------------------------------
vdfilehandle OpenVorda(const std::string& file) { return vdd_initfile(dictionary, file.c_str(), kExtraCachePages, 0); }

// Reads the three attributes of a record as a caller would; the sum of the numbers.
int64_t ReadAttributes(vdfilehandle fh, vdrecord rec) {
    int32_t number = 0;
    double value = 0;
    char text[64];
    vdcopyatt(fh, rec, 1201, nullptr, &number, sizeof number);
    vdcopyatt(fh, rec, 1401, nullptr, &value, sizeof value);
    vdcopyatt(fh, rec, 1501, nullptr, text, sizeof text);
    return number + static_cast<int64_t>(value) + text[0];
}

int64_t ReadColumns(sqlite3_stmt* select, int first) {
    const int number = sqlite3_column_int(select, first);
    const double value = sqlite3_column_double(select, first + 1);
    const unsigned char* text = sqlite3_column_text(select, first + 2);
    return number + static_cast<int64_t>(value) + (text ? text[0] : 0);
}

void InsertVorda(const std::string& file, const std::vector<Row>& input) {
    std::remove(file.c_str());
    vdfilehandle fh = OpenVorda(file);
    vdcreatefile(fh);
    vdbeginquickupdate(fh);
    for (const Row& row : input) {
        vdrecord rec = vdcreaterec(fh, "own1", row.member.c_str());
        vdinsertatt(fh, &rec, 1201, &row.number, 1);
        vdinsertatt(fh, &rec, 1401, &row.value, 1);
        vdinsertatt(fh, &rec, 1501, row.text.data(), static_cast<uint16_t>(row.text.size()));
        if (vdsaverec(fh, rec) != 0) std::abort();
        vdreleaserec(rec);
    }
    vdendquick(fh);
    vdreleasefile(fh);
}

void BM_VordaInsert(benchmark::State& state) {
    for (auto _ : state) InsertVorda(VordaFile("insert"), rows);
}

void BM_VordaInsertSorted(benchmark::State& state) {
    for (auto _ : state) InsertVorda(VordaFile("insert"), sortedRows);
}

// A fresh copy of the full file of a side, outside the timing.
void CopyForDeleting(benchmark::State& state, const std::string& from, const std::string& to) {
    state.PauseTiming();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
}

void BM_VordaDelete(benchmark::State& state) {
    const std::string file = VordaFile("delete");
    for (auto _ : state) {
        CopyForDeleting(state, VordaFile("read"), file);
        vdfilehandle fh = OpenVorda(file);
        vdbeginquickupdate(fh);
        for (size_t i = 0; i < rows.size() / 2; ++i)
            if (vddeleterec(fh, "own1", rows[i].member.c_str()) != 0) std::abort();
        if (vdendquick(fh) != 0) std::abort();
        vdreleasefile(fh);
    }
}

void BM_VordaLookup(benchmark::State& state) {
    vdfilehandle fh = OpenVorda(VordaFile("read"));
    for (auto _ : state) {
        vdbeginquickread(fh);
        int64_t sum = 0;
        for (int i : lookupOrder) {
            vdrecord rec = vdfindrec(fh, "own1", rows[i].member.c_str(), 0);
            sum += ReadAttributes(fh, rec);
            vdreleaserec(rec);
        }
        vdendquick(fh);
        benchmark::DoNotOptimize(sum);
    }
    vdreleasefile(fh);
}

void BM_VordaWalk(benchmark::State& state) {
    vdfilehandle fh = OpenVorda(VordaFile("read"));
    for (auto _ : state) {
        vdbeginquickread(fh);
        int64_t sum = 0, n = 0;
        for (vdrecord rec = vdfirstrec(fh); rec; ++n) {
            char owner[5], member[21];
            vdgetID(fh, rec, owner, member);
            sum += ReadAttributes(fh, rec) + member[3];
            vdreleaserec(rec);
            rec = vdnextrec(fh, nullptr);
        }
        vdendquick(fh);
        if (n != static_cast<int64_t>(rows.size())) std::abort();
        benchmark::DoNotOptimize(sum);
    }
    vdreleasefile(fh);
}

// A project of about 4 MB on disk, opened as the project interface does: every record copied
// inside a read batch into an in-memory file (which grows page by page).
const char* const kProject = "project";

void WriteProject() {
    const std::string file = VordaFile(kProject);
    std::remove(file.c_str());
    vdfilehandle fh = vdd_initfile(dictionary, file.c_str(), 2, 0);
    vdcreatefile(fh);
    vdbeginquickupdate(fh);
    const std::string text(180, 'p');
    for (int i = 0; i < 17000; ++i) {
        char member[21];
        std::snprintf(member, sizeof member, "object%06d", i);
        vdrecord rec = vdcreaterec(fh, "own1", member);
        vdinsertatt(fh, &rec, 1201, &i, 1);
        vdinsertatt(fh, &rec, 1501, text.data(), static_cast<uint16_t>(text.size()));
        if (vdsaverec(fh, rec) != 0) std::abort();
        vdreleaserec(rec);
    }
    vdendquick(fh);
    vdreleasefile(fh);
}

void BM_VordaOpenProject(benchmark::State& state) {
    const std::string file = VordaFile(kProject);
    for (auto _ : state) {
        vdfilehandle memory = vdd_initfile(dictionary, nullptr, 2, 0);
        vdcreatefile(memory);
        vdfilehandle disk = vdd_initfile(dictionary, file.c_str(), 2, 0);
        vdbeginquickread(disk);
        for (vdrecord rec = vdfirstrec(disk); rec; rec = vdnextrec(disk, nullptr)) {
            if (vdsaverec(memory, rec) != 0) std::abort();
            vdreleaserec(rec);
        }
        vdendquick(disk);
        vdreleasefile(disk);
        vdreleasefile(memory);
    }
    FILE* f = std::fopen(file.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    state.counters["MB"] = static_cast<double>(std::ftell(f)) / (1 << 20);
    std::fclose(f);
}

// ---- single writes beside batches ----------------------------------------------------------
// Bytes the process has handed to write calls so far ("wchar" of /proc/self/io).
uint64_t BytesWritten() {
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return 0;
    char line[128];
    unsigned long long bytes = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "wchar: %llu", &bytes) == 1) break;
    std::fclose(f);
    return bytes;
}

// Record `i` of a file of `count` records of WriteSized.
const Row& SizedRow(int count, size_t i) { return sortedRows[i % count * sortedRows.size() / count]; }

// A file of `count` records of 200 bytes of text each, in key order.
void WriteSized(const std::string& file, int count) {
    std::remove(file.c_str());
    vdfilehandle fh = OpenVorda(file);
    vdcreatefile(fh);
    vdbeginquickupdate(fh);
    const std::string text(200, 't');
    for (int i = 0; i < count; ++i) {
        const Row& row = SizedRow(count, i);
        vdrecord rec = vdcreaterec(fh, "own1", row.member.c_str());
        vdinsertatt(fh, &rec, 1201, &row.number, 1);
        vdinsertatt(fh, &rec, 1501, text.data(), static_cast<uint16_t>(text.size()));
        if (vdsaverec(fh, rec) != 0) std::abort();
        vdreleaserec(rec);
    }
    vdendquick(fh);
    vdreleasefile(fh);
}

// Replaces a record of the file with one whose number and text changed, as a caller's one
// change does (the file keeps its size), or adds a record of another key.
void SaveOne(vdfilehandle fh, int count, size_t i, bool add = false) {
    const Row& row = add ? rows[i % rows.size()] : SizedRow(count, i * 7919);
    const int32_t number = static_cast<int32_t>(i);
    const std::string text(200, static_cast<char>('a' + i % 26));
    vdrecord rec = vdcreaterec(fh, "own1", row.member.c_str());
    vdinsertatt(fh, &rec, 1201, &number, 1);
    vdinsertatt(fh, &rec, 1501, text.data(), static_cast<uint16_t>(text.size()));
    if (vdsaverec(fh, rec) != 0) std::abort();
    vdreleaserec(rec);
}

// On a file of range(0) records: single saves replacing a record (range(1) = 0) or adding one
// (1), or batches of 200 replacing (2).
void BM_VordaWriteCost(benchmark::State& state) {
    const std::string file = VordaFile("sized");
    const int count = static_cast<int>(state.range(0));
    const bool batch = state.range(1) == 2;
    WriteSized(file, count);
    vdfilehandle fh = OpenVorda(file);
    uint64_t bytes = 0, operations = 0;
    size_t next = 0;
    for (auto _ : state) {
        const uint64_t before = BytesWritten();
        if (batch) {
            vdbeginquickupdate(fh);
            for (int i = 0; i < 200; ++i) SaveOne(fh, count, next++);
            if (vdendquick(fh) != 0) std::abort();
        } else {
            SaveOne(fh, count, next++, state.range(1) == 1);
        }
        bytes += BytesWritten() - before;
        ++operations;
    }
    vdreleasefile(fh);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["KB_per_op"] = static_cast<double>(bytes) / 1024 / static_cast<double>(operations);
    std::remove(file.c_str());
}

// ---- SQLite ----------------------------------------------------------------------------------
sqlite3* OpenSqlite(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The engine syncs its journal and the file at the end of a batch: so does SQLite.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

void InsertSqlite(const std::string& file, const std::vector<Row>& input) {
    std::remove(file.c_str());
    sqlite3* db = OpenSqlite(file);
    sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, a INTEGER, b REAL, c TEXT) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?, ?, ?)", -1, &insert, nullptr);
    for (const Row& row : input) {
        sqlite3_bind_text(insert, 1, row.member.c_str(), static_cast<int>(row.member.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, row.number);
        sqlite3_bind_double(insert, 3, row.value);
        sqlite3_bind_text(insert, 4, row.text.c_str(), static_cast<int>(row.text.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_SqliteInsert(benchmark::State& state) {
    for (auto _ : state) InsertSqlite(SqliteFile("insert"), rows);
}

void BM_SqliteInsertSorted(benchmark::State& state) {
    for (auto _ : state) InsertSqlite(SqliteFile("insert"), sortedRows);
}

void BM_SqliteDelete(benchmark::State& state) {
    const std::string file = SqliteFile("delete");
    for (auto _ : state) {
        CopyForDeleting(state, SqliteFile("read"), file);
        sqlite3* db = OpenSqlite(file);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* remove = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM t WHERE k = ?", -1, &remove, nullptr);
        for (size_t i = 0; i < rows.size() / 2; ++i) {
            sqlite3_bind_text(remove, 1, rows[i].member.c_str(), static_cast<int>(rows[i].member.size()), SQLITE_STATIC);
            if (sqlite3_step(remove) != SQLITE_DONE) std::abort();
            sqlite3_reset(remove);
        }
        sqlite3_finalize(remove);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
    }
}

void BM_SqliteLookup(benchmark::State& state) {
    sqlite3* db = OpenSqlite(SqliteFile("read"));
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT a, b, c FROM t WHERE k = ?", -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        int64_t sum = 0;
        for (int i : lookupOrder) {
            sqlite3_bind_text(select, 1, rows[i].member.c_str(), static_cast<int>(rows[i].member.size()), SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) sum += ReadColumns(select, 0);
            sqlite3_reset(select);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_SqliteWalk(benchmark::State& state) {
    sqlite3* db = OpenSqlite(SqliteFile("read"));
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, a, b, c FROM t ORDER BY k", -1, &select, nullptr);
    for (auto _ : state) {
        int64_t sum = 0, n = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            sum += ReadColumns(select, 1) + key[3];
            ++n;
        }
        sqlite3_reset(select);
        if (n != static_cast<int64_t>(rows.size())) std::abort();
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// Keeps the real time of every run by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_VordaInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VordaInsertSorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteInsertSorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VordaDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VordaLookup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteLookup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VordaWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SqliteWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VordaOpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VordaWriteCost)
    ->ArgNames({"records", "kind"})
    ->ArgsProduct({{1000, 5000, 17000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Prepare();
    InsertVorda(VordaFile("read"), rows);
    InsertSqlite(SqliteFile("read"), rows);
    WriteProject();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nengine time / SQLite time (below 1: the engine is faster)\n");
    for (const char* work : {"Insert", "InsertSorted", "Delete", "Lookup", "Walk"}) {
        const double vorda = reporter.times[std::string("BM_Vorda") + work];
        const double sqlite = reporter.times[std::string("BM_Sqlite") + work];
        if (vorda > 0 && sqlite > 0) std::printf("  %-13s %6.2f\n", work, vorda / sqlite);
    }
    const double vordaSize = static_cast<double>(std::filesystem::file_size(VordaFile("read")));
    const double sqliteSize = static_cast<double>(std::filesystem::file_size(SqliteFile("read")));
    std::printf("file size after the random inserts: engine %.2f MB, SQLite %.2f MB, ratio %.2f\n",
                vordaSize / (1 << 20), sqliteSize / (1 << 20), vordaSize / sqliteSize);
    std::remove(VordaFile(kProject).c_str());
    for (const char* name : {"insert", "read", "delete"}) {
        std::remove(VordaFile(name).c_str());
        std::remove(SqliteFile(name).c_str());
    }
    rmdir(folder.c_str());
    vdd_releasedatabase(dictionary);
    benchmark::Shutdown();
    return 0;
}
