// Master-data reading, stage by stage, on a generated table of 5,000 rows x 20 columns and on a
// dense note chart: hex decode, AES-256-ECB, JSON to records, the whole pair, and the whole store
// read from disk; beside them raw AES (one EVP pass, no padding check) and raw rapidjson (an
// in-place DOM parse with the reader's flags) on the same bytes. Each line's label says what was
// measured and on how much.
//
// Ratios against a baseline timed in the same run (median rounds, see Ratio.h):
//   records_over_dom  JSON to records / rapidjson DOM of the same text with the same parse flags
//   pair_over_raw     the whole pair to records / raw AES + that DOM parse
//   disk_over_pair    getJson_v2 from disk on an emptied cache / the whole pair from memory
// and BM_CachedLookupById, one by-id lookup (a card-drop row) on the cached 5,000-row table.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ContentWriter.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/master/DataPair.h"
#include "platform/FileUtils.h"

namespace {

struct Sample {
    const char* name;
    std::string plain;      // JSON text
    content::AesKey key;
    std::string keyHex;
    std::string dataHex;
    std::string cipher;     // decoded data block
};

std::string tableJson() {
    std::string out = "[{\"V\":1}";
    out.reserve(6 << 20);
    char cell[96];
    for (int row = 1; row <= 5000; ++row) {
        out += ",{";
        for (int col = 0; col < 20; ++col) {
            if (col) out += ',';
            switch (col == 0 ? -1 : col % 4) {
                case -1: std::snprintf(cell, sizeof(cell), "\"ID\":%d", row); break;
                case 0: std::snprintf(cell, sizeof(cell), "\"COL_%02d\":%d", col, row * 31 + col); break;
                case 1: std::snprintf(cell, sizeof(cell), "\"COL_%02d\":%d.%02d", col, row % 997, col); break;
                case 2: std::snprintf(cell, sizeof(cell), "\"COL_%02d\":\"name %d of column %d\"", col, row, col); break;
                default: std::snprintf(cell, sizeof(cell), "\"COL_%02d\":\"%d\"", col, row * col); break;
            }
            out += cell;
        }
        out += '}';
    }
    out += ']';
    return out;
}

// 600 bars of twelve lines with a note on every lane.
std::string chartJson() {
    std::string out = "[{\"V\":1}";
    char line[256];
    for (int bar = 1; bar <= 600; ++bar) {
        for (int beat = 0; beat < 12; ++beat) {
            std::snprintf(line, sizeof(line),
                          ",{\"BAR\":%d,\"BEAT\":%d,\"BUTTON1\":\"1\",\"BUTTON2\":\"2\",\"BUTTON3\":\"11\","
                          "\"BUTTON4\":\"1\",\"BUTTON5\":\"21\",\"BUTTON6\":\"1\",\"BUTTON7\":\"2\"}",
                          bar, beat);
            out += line;
        }
    }
    out += ']';
    return out;
}

// The flags the master reader parses with (in place, UTF-8 validated).
constexpr unsigned kReaderFlags = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag;

const content::KeyPair& keys() {
    static const content::KeyPair pair = content::generateKeyPair(2048);
    return pair;
}

Sample make(const char* name, std::string plain) {
    Sample s{name, std::move(plain), content::randomAesKey(), {}, {}, {}};
    content::PairOptions options;
    options.aesKey = s.key;
    content::EncryptedPair pair = content::ContentWriter(keys().privatePem).encrypt(s.plain, options);
    s.keyHex = pair.keyBlock;
    s.dataHex = pair.dataBlock;
    datapair::hexDecode(s.dataHex, s.cipher);
    return s;
}

const Sample& table() {
    static const Sample s = make("table 5000x20", tableJson());
    return s;
}
const Sample& chart() {
    static const Sample s = make("chart 7200 lines", chartJson());
    return s;
}
const Sample& sample(int which) { return which == 0 ? table() : chart(); }

std::string label(const Sample& s, const char* what, size_t bytes) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s: %s, %.2f MB", s.name, what, bytes / 1e6);
    return text;
}

void BM_HexDecode(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        datapair::hexDecode(s.dataHex, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.dataHex.size()));
    state.SetLabel(label(s, "hex digits in", s.dataHex.size()));
}

void BM_Aes(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto plain = datapair::aes256EcbDecrypt(s.key, s.cipher);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.cipher.size()));
    state.SetLabel(label(s, "cipher bytes in", s.cipher.size()));
}

void BM_RawAes(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    std::string out(s.cipher.size(), '\0');
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    for (auto _ : state) {
        int n = 0;
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, s.key.data(), nullptr);
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(s.cipher.data()), static_cast<int>(s.cipher.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.cipher.size()));
    state.SetLabel(label(s, "cipher bytes in, raw EVP", s.cipher.size()));
}

void BM_JsonToRecords(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    RecordList rows;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = s.plain;
        rows.clear();
        state.ResumeTiming();
        DataMaster::parseJsonInPlace(text, true, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.plain.size()));
    state.SetLabel(label(s, "JSON bytes in", s.plain.size()));
    state.counters["rows"] = static_cast<double>(rows.size());
    workdone::expect(state, double(rows.size()), "rows parsed");
}

void BM_RawRapidjson(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = s.plain;
        state.ResumeTiming();
        rapidjson::Document doc;
        doc.ParseInsitu<kReaderFlags>(text.data());
        benchmark::DoNotOptimize(doc.Size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.plain.size()));
    state.SetLabel(label(s, "JSON bytes in, in-place DOM, UTF-8 validated", s.plain.size()));
}

void BM_RsaKeyBlock(benchmark::State& state) {
    const Sample& s = table();
    std::string block;
    datapair::hexDecode(s.keyHex, block);
    for (auto _ : state) {
        auto message = datapair::rsaPublicDecrypt(keys().publicPem, block);
        benchmark::DoNotOptimize(message->data());
    }
    state.SetLabel("one 2048-bit key block with its PEM key read");
}

void BM_WholePair(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    RecordList rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows.clear();  // releasing the previous result is not part of a read
        std::string hex = s.dataHex;  // the data block as a file read hands it over
        state.ResumeTiming();
        DataPairResult plain = decryptDataPairWithPem(keys().publicPem, s.keyHex, std::move(hex));
        DataMaster::parseJsonInPlace(plain.text, true, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.dataHex.size()));
    state.SetLabel(label(s, "key + data hex in, to records", s.dataHex.size() + s.keyHex.size()));
    workdone::expect(state, double(rows.size()), "rows read from the pair");
}

// A writable directory holding the sample as "master_bench.json" (and the table again as the
// card-drop table), with the public key; removed with the object.
class DiskTables {
public:
    explicit DiskTables(const Sample& s)
        : root_(std::filesystem::temp_directory_path() / "sevenlane-bench-masterdata/") {
        std::filesystem::create_directories(root_);
        engine::FileUtils::getInstance()->setWritablePath(root_);
        content::writeFile(root_ + "resource/server-public-key.pem", keys().publicPem);
        for (const char* name : {"master_bench", "master_chara_drop"}) {
            content::writeFile(root_ + "resource/json/" + name + ".json", s.dataHex);
            content::writeFile(root_ + "resource/json/" + name + ".c", s.keyHex);
        }
        DataMaster::getInstance()->clearCache();
    }
    ~DiskTables() {
        DataMaster::getInstance()->clearCache();
        std::filesystem::remove_all(root_);
    }

private:
    std::string root_;
};

// getJson_v2 on an emptied cache: file reads, the key file, decryption and parsing.
void BM_StoreFromDisk(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    DiskTables disk(s);
    DataMaster* master = DataMaster::getInstance();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        master->clearCache();  // releasing the previous table is not part of a read
        state.ResumeTiming();
        rows = master->getJson_v2("master_bench.json").size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.dataHex.size()));
    state.SetLabel(label(s, "data file from disk to a cached table", s.dataHex.size()));
    state.counters["rows"] = static_cast<double>(rows);
    workdone::expect(state, double(rows), "rows read from disk");
}

// JSON to records against the DOM parse of the same text with the same flags.
void BM_RecordsOverDom(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    ratio::Rounds records, dom;
    // Each side's buffers are made before its round and released after it, so neither round runs
    // in memory the other has just left.
    for (auto _ : state) {
        {
            std::string text = s.plain;
            RecordList rows;
            records.time([&] { DataMaster::parseJsonInPlace(text, true, rows); });
            benchmark::DoNotOptimize(rows.data());
        }
        {
            std::string text = s.plain;
            rapidjson::Document doc;
            dom.time([&] { doc.ParseInsitu<kReaderFlags>(text.data()); });
            benchmark::DoNotOptimize(doc.Size());
        }
    }
    state.counters["records_over_dom"] = ratio::of(records, dom);
    state.counters["records_ms"] = records.medianMs();
    state.counters["dom_ms"] = dom.medianMs();
    state.SetLabel(label(s, "JSON to records / DOM parse, same flags", s.plain.size()));
}

// The whole pair (key block, hex, AES with its padding check, records) against raw AES over the
// decoded cipher bytes and the DOM parse of the plain text. Each side is handed its input in a
// buffer of its own, made before its round (the pair its data block's digits, as a file read gives
// them; the raw side the cipher bytes, an output buffer and a copy of the text to parse in place),
// and releases its buffers after it.
void BM_PairOverRaw(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    ratio::Rounds pair, raw;
    for (auto _ : state) {
        {
            RecordList rows;
            std::string hex = s.dataHex;
            pair.time([&] {
                DataPairResult result = decryptDataPairWithPem(keys().publicPem, s.keyHex, std::move(hex));
                DataMaster::parseJsonInPlace(result.text, true, rows);
            });
            benchmark::DoNotOptimize(rows.data());
        }
        {
            std::string plain(s.cipher.size(), '\0');
            std::string text = s.plain;
            rapidjson::Document doc;
            raw.time([&] {
                int n = 0;
                EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, s.key.data(), nullptr);
                EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
                EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                                  reinterpret_cast<const unsigned char*>(s.cipher.data()),
                                  static_cast<int>(s.cipher.size()));
                doc.ParseInsitu<kReaderFlags>(text.data());
            });
            benchmark::DoNotOptimize(plain.data());
            benchmark::DoNotOptimize(doc.Size());
        }
    }
    state.counters["pair_over_raw"] = ratio::of(pair, raw);
    state.counters["pair_ms"] = pair.medianMs();
    state.counters["raw_ms"] = raw.medianMs();
    state.SetLabel(label(s, "whole pair to records / raw AES + DOM parse", s.dataHex.size() + s.keyHex.size()));
}

// getJson_v2 from disk on an emptied cache against the whole pair from memory.
void BM_DiskOverPair(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    DiskTables disk(s);
    DataMaster* master = DataMaster::getInstance();
    ratio::Rounds fromDisk, pair;
    master->clearCache();
    for (auto _ : state) {
        // As in BM_PairOverRaw, each round's memory is released before the other round.
        fromDisk.time([&] { benchmark::DoNotOptimize(master->getJson_v2("master_bench.json").data()); });
        master->clearCache();
        {
            RecordList rows;
            std::string hex = s.dataHex;  // the data block as a file read hands it over
            pair.time([&] {
                DataPairResult result = decryptDataPairWithPem(keys().publicPem, s.keyHex, std::move(hex));
                DataMaster::parseJsonInPlace(result.text, true, rows);
            });
            benchmark::DoNotOptimize(rows.data());
        }
    }
    state.counters["disk_over_pair"] = ratio::of(fromDisk, pair);
    state.counters["disk_ms"] = fromDisk.medianMs();
    state.counters["pair_ms"] = pair.medianMs();
    state.SetLabel(label(s, "getJson_v2 from disk / the pair from memory", s.dataHex.size()));
}

// One by-id lookup on the cached 5,000-row table: the card-drop row of an id, copied out.
void BM_CachedLookupById(benchmark::State& state) {
    DiskTables disk(table());
    DataMaster* master = DataMaster::getInstance();
    if (master->getJson_v2("master_chara_drop.json").size() != 5000) state.SkipWithError("table not read");
    int id = 1;
    size_t found = 0;
    for (auto _ : state) {
        const Record row = master->getCharaDropData(id);
        found += row.empty() ? 0 : 1;
        benchmark::DoNotOptimize(row);
        id = id % 5000 + 1;
    }
    workdone::expect(state, double(found), "rows found", double(state.iterations()));
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.SetLabel("getCharaDropData(id) on the cached 5000 x 20 table");
}

}  // namespace

BENCHMARK(BM_HexDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonToRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRapidjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RsaKeyBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePair)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFromDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOverDom)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairOverRaw)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskOverPair)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedLookupById)->Unit(benchmark::kMicrosecond);
