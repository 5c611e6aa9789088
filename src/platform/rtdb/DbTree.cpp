#include "platform/rtdb/DbTree.h"

namespace engine::dbtree {

Segments split(const std::string& path) {
    Segments out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string join(const Segments& s, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < s.size(); ++i) {
        if (i) out += '/';
        out += s[i];
    }
    return out;
}

std::string join(const Segments& s) { return join(s, s.size()); }

bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 768) return false;
    for (unsigned char c : k)
        if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool validValue(const DbValue& v) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (!validKey(it.key()) || !validValue(it.value())) return false;
    } else if (v.is_array()) {
        for (const auto& e : v)
            if (!validValue(e)) return false;
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != d || d == 1.0 / 0.0 || d == -1.0 / 0.0) return false;
    }
    return !v.is_binary() && !v.is_discarded();
}

DbValue normalize(const DbValue& v) {
    if (v.is_array()) {
        DbValue out = DbValue::object();
        for (size_t i = 0; i < v.size(); ++i) {
            DbValue e = normalize(v[i]);
            if (!e.is_null()) out[std::to_string(i)] = std::move(e);
        }
        return out.empty() ? DbValue() : out;
    }
    if (v.is_object()) {
        DbValue out = DbValue::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            DbValue e = normalize(it.value());
            if (!e.is_null()) out[it.key()] = std::move(e);
        }
        return out.empty() ? DbValue() : out;
    }
    return v;
}

const DbValue* nodeAt(const DbValue& tree, const Segments& segs) {
    const DbValue* cur = &tree;
    for (const auto& s : segs) {
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(s);
        if (it == cur->end()) return nullptr;
        cur = &*it;
    }
    return cur;
}

DbValue valueAt(const DbValue& tree, const Segments& segs) {
    const DbValue* node = nodeAt(tree, segs);
    return node ? *node : DbValue();
}

void setAt(DbValue& tree, const Segments& segs, DbValue value) {
    if (segs.empty()) {
        tree = std::move(value);
        return;
    }
    if (value.is_null()) {
        // Remove, then prune parents left empty.
        std::vector<DbValue*> chain{&tree};
        for (size_t i = 0; i + 1 < segs.size(); ++i) {
            DbValue* cur = chain.back();
            if (!cur->is_object()) return;
            auto it = cur->find(segs[i]);
            if (it == cur->end()) return;
            chain.push_back(&*it);
        }
        DbValue* parent = chain.back();
        if (!parent->is_object()) return;
        parent->erase(segs.back());
        for (size_t i = chain.size() - 1; i > 0; --i) {
            if (chain[i]->is_object() && chain[i]->empty()) chain[i - 1]->erase(segs[i - 1]);
        }
        if (tree.is_object() && tree.empty()) tree = DbValue();
        return;
    }
    DbValue* cur = &tree;
    for (const auto& s : segs) {
        if (!cur->is_object()) *cur = DbValue::object();
        cur = &(*cur)[s];
    }
    *cur = std::move(value);
}

bool isNormal(const DbValue& v) {
    if (v.is_array()) return false;
    if (!v.is_object()) return true;
    if (v.empty()) return false;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.value().is_null() || !isNormal(it.value())) return false;
    return true;
}

}  // namespace engine::dbtree
