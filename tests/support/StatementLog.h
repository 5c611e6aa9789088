// The player-database statements run while a StatementLog lives (through the statement recorder
// of UserDb), so a screen's test can say how many statements read a table for a whole list.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class StatementLog {
public:
    StatementLog();   // starts recording (the recorder must be free)
    ~StatementLog();  // stops
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The statements whose SQL text names `table` as a word ("userChara" is not "userCharaX").
    int touching(const std::string& table) const;
    // The statements that change the file: those whose first word is INSERT, REPLACE, UPDATE or
    // DELETE (in any case).
    std::vector<std::string> writes() const;
    const std::vector<std::string>& statements() const { return sql_; }
    // Every statement, one a line (for a failure message).
    std::string listing() const;

private:
    std::vector<std::string> sql_;
};

}  // namespace testsupport
