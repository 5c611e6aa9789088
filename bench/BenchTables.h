// The master tables of a benchmark's player: a fresh key pair whose public key the game reads from
// the profile's "resource/", and the writer of encrypted tables into its "resource/json/".
#pragma once

#include <string>

#include "ContentWriter.h"

class BenchTables {
public:
    explicit BenchTables(std::string dir)
        : dir_(std::move(dir)), keys_(content::generateKeyPair()), writer_(keys_.privatePem) {
        content::writeFile(dir_ + "/resource/server-public-key.pem", keys_.publicPem);
    }
    // Writes the table `name` with the rows' JSON text after the skipped first element.
    void operator()(const std::string& name, const std::string& rows) const {
        writer_.writeTable(dir_ + "/resource/json/" + name, "[{\"V\":1}," + rows + "]");
    }

    // The rows of a thirty-rank "master_user_rank.json": rank r needs 50 r experience and gives
    // 20 + r stamina.
    static std::string userRankRows() {
        std::string ranks;
        for (int r = 1; r <= 30; ++r)
            ranks += (r > 1 ? "," : "") + std::string("{\"RANK\":") + std::to_string(r) + ",\"EXP\":" +
                     std::to_string(50 * r) + ",\"STAMINA\":" + std::to_string(20 + r) + "}";
        return ranks;
    }

    // The least tables of a player whose screens read idols: one group, thirty ranks, one first
    // member card.
    void groupRankAndFirstCard() const {
        (*this)("master_group.json", "{\"ID\":1,\"NAME\":\"G\",\"INITIAL_ID\":1,\"PHONETIC\":\"g\"}");
        (*this)("master_user_rank.json", userRankRows());
        (*this)("master_first_members.json", "{\"CHARA_ID\":1}");
        (*this)("master_chara.json", "{\"ID\":1,\"TYPE\":1,\"RARE\":1,\"NO\":1}");
    }

private:
    std::string dir_;
    content::KeyPair keys_;
    content::ContentWriter writer_;
};
