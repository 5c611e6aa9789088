/*
 * Collects the SQL text that UserDb hands to its statement recorder, without the bound parameters,
 * and answers questions by scanning that text. Statements stay in the order they ran, repeats
 * included.
 */
#include "support/StatementLog.h"

#include <cctype>

#include "data/user/UserDb.h"

namespace testsupport {

StatementLog::StatementLog() {
    // The callback holds this object's address, so the destructor has to clear the recorder before
    // sql_ goes away.
    userdb::UserDb::setStatementRecorderForTesting(
        [this](const std::string& sql, const userdb::Params&) { sql_.push_back(sql); });
}

StatementLog::~StatementLog() { userdb::UserDb::setStatementRecorderForTesting(nullptr); }

int StatementLog::touching(const std::string& table) const {
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    int n = 0;
    for (const std::string& sql : sql_) {
        // A match inside a longer word does not end the search: for "userChara" in "userCharaX,
        // userChara" the first hit is rejected for its X and the second counts.
        for (size_t at = sql.find(table); at != std::string::npos; at = sql.find(table, at + 1)) {
            const size_t end = at + table.size();
            if ((at == 0 || !wordChar(sql[at - 1])) && (end == sql.size() || !wordChar(sql[end]))) {
                ++n;
                // One hit is enough, so a statement naming the table twice counts once.
                break;
            }
        }
    }
    return n;
}

std::vector<std::string> StatementLog::writes() const {
    std::vector<std::string> out;
    for (const std::string& sql : sql_) {
        // Leading whitespace is skipped and letters are raised, so " insert into" gives INSERT; a
        // statement opening with WITH is not listed.
        size_t at = 0;
        while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
        std::string word;
        for (; at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at])); ++at)
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[at])));
        if (word == "INSERT" || word == "REPLACE" || word == "UPDATE" || word == "DELETE") out.push_back(sql);
    }
    return out;
}

std::string StatementLog::listing() const {
    std::string text;
    for (const std::string& sql : sql_) text += sql + "\n";
    return text;
}

}  // namespace testsupport
