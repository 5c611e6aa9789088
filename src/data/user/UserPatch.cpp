// Data patches: the history of the master patch list, and the one operation that changes a
// column of stored player data as a patch row describes it.
//
// A patch row names its table and column as text from data, so both are checked against the
// schema and the table's own definition before they become part of a statement; the new value
// and every value of the condition are bound.
//
// "CONDITION" form: empty (every row), or one or more comparisons joined by AND (any case):
//     COLUMN = value      COLUMN != value      COLUMN <> value
// where value is a single-quoted text ('' inside for a quote) or a bare word without spaces or
// quotes. Every COLUMN must be a column of the patched table; anything else refuses the patch.
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {

struct Comparison {
    std::string column;
    std::string op;
    std::string value;
};

std::string textOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() ? std::string() : it->second.asString();
}

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void skipSpace(const std::string& s, size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Parses the condition text; nullopt when it does not have the form above.
std::optional<std::vector<Comparison>> parseCondition(const std::string& text) {
    std::vector<Comparison> out;
    size_t i = 0;
    skipSpace(text, i);
    if (i == text.size()) return out;
    while (true) {
        Comparison c;
        skipSpace(text, i);
        size_t start = i;
        while (i < text.size() && isIdentChar(text[i])) ++i;
        if (i == start) return std::nullopt;
        c.column = text.substr(start, i - start);
        skipSpace(text, i);
        if (text.compare(i, 2, "!=") == 0 || text.compare(i, 2, "<>") == 0) {
            c.op = "!=";
            i += 2;
        } else if (i < text.size() && text[i] == '=') {
            c.op = "=";
            i += 1;
        } else {
            return std::nullopt;
        }
        skipSpace(text, i);
        if (i < text.size() && text[i] == '\'') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '\'') {
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        c.value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                c.value += text[i++];
            }
            if (!closed) return std::nullopt;
        } else {
            start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                   text[i] != '\'' && text[i] != '"' && text[i] != ';') {
                ++i;
            }
            if (i == start) return std::nullopt;
            c.value = text.substr(start, i - start);
        }
        out.push_back(std::move(c));
        skipSpace(text, i);
        if (i == text.size()) return out;
        if (i + 3 <= text.size() && std::toupper(static_cast<unsigned char>(text[i])) == 'A' &&
            std::toupper(static_cast<unsigned char>(text[i + 1])) == 'N' &&
            std::toupper(static_cast<unsigned char>(text[i + 2])) == 'D' &&
            (i + 3 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 3])))) {
            i += 3;
            continue;
        }
        return std::nullopt;
    }
}

// The column names of a schema table as the database defines it; empty for any other name.
std::set<std::string> columnsOf(const std::string& table) {
    std::set<std::string> names;
    if (!UserDb::isSchemaTable(table)) return names;
    // The name is one of the schema's own identifiers, so it may stand in the pragma's text.
    for (const Record& col : UserDb::readRows("PRAGMA table_info(\"" + table + "\")")) {
        auto it = col.find("name");
        if (it != col.end()) names.insert(it->second.asString());
    }
    return names;
}

}  // namespace

RecordList DataUser::patchHistory_get(int id) {
    return UserDb::readRows("SELECT ID,SYSTEM_FIRST_TIME FROM patchHistory WHERE ID = ?", {Param::integer(id)});
}

void DataUser::patchHistory_insert(Record row) {
    auto id = row.find("ID");
    UserDb::write("INSERT INTO patchHistory (ID,SYSTEM_FIRST_TIME) VALUES (?,?)",
                  {Param::integer(id == row.end() ? 0 : id->second.asInt()), textOf(row, "SYSTEM_FIRST_TIME")});
}

void DataUser::patch_update(Record patch) {
    const std::string table = textOf(patch, "TABLE");
    const std::string column = textOf(patch, "COLUMN");
    const std::set<std::string> columns = columnsOf(table);
    if (columns.empty() || !columns.count(column)) return;

    auto condition = parseCondition(textOf(patch, "CONDITION"));
    if (!condition) return;
    for (const Comparison& c : *condition) {
        if (!columns.count(c.column)) return;
    }

    std::string sql = "UPDATE \"" + table + "\" SET \"" + column + "\" = ?";
    Params params = {textOf(patch, "SET")};
    for (size_t i = 0; i < condition->size(); ++i) {
        const Comparison& c = (*condition)[i];
        sql += i == 0 ? " WHERE " : " AND ";
        sql += "\"" + c.column + "\" " + c.op + " ?";
        params.emplace_back(c.value);
    }
    UserDb::write(sql, params);
}
