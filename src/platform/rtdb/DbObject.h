// The objects of the database's values (DbValue's object type): a map from key to value kept as
// one array of pairs sorted by key. A node costs its pair, with no tree node of its own, and a
// message of a few fields one allocation, sized to its fields. It has what the JSON library asks
// of its object type (the members of std::map it uses); keys sort as text, as with std::map, so
// iteration and dumps come in key order.
//
// Unlike std::map, adding or erasing a key moves the pairs after it: a reference or iterator into
// an object is good only until that object next grows or shrinks (the tree of the database is
// never changed while a snapshot shares it, so snapshots are not concerned).
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

// Compare and Allocator are those the JSON library names; the pairs use the standard allocator.
template <class Key, class T, class Compare = std::less<Key>, class Allocator = std::allocator<std::pair<const Key, T>>>
class DbObject : public std::vector<std::pair<Key, T>> {
public:
    using Container = std::vector<std::pair<Key, T>>;
    using key_type = Key;
    using mapped_type = T;
    using key_compare = std::less<Key>;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;

    DbObject() = default;
    explicit DbObject(const Allocator&) {}
    template <class It>
    DbObject(It first, It last, const Allocator& = Allocator()) {
        insert(first, last);
    }
    DbObject(std::initializer_list<value_type> pairs, const Allocator& = Allocator()) {
        insert(pairs.begin(), pairs.end());
    }

    iterator find(const Key& key) {
        const iterator it = lowerBound(key);
        return it != this->end() && it->first == key ? it : this->end();
    }
    const_iterator find(const Key& key) const {
        const const_iterator it = lowerBound(key);
        return it != this->end() && it->first == key ? it : this->end();
    }
    size_type count(const Key& key) const { return find(key) == this->end() ? 0 : 1; }

    // Adds the pair unless the key is there (then answers that pair and false).
    template <class K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        const iterator it = lowerBound(key);
        if (it != this->end() && it->first == key) return {it, false};
        return {insertAt(it, std::forward<K>(key), std::forward<V>(value)), true};
    }
    std::pair<iterator, bool> insert(const value_type& pair) { return emplace(pair.first, pair.second); }
    std::pair<iterator, bool> insert(value_type&& pair) { return emplace(std::move(pair.first), std::move(pair.second)); }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    T& operator[](const Key& key) { return emplace(key, T()).first->second; }
    T& operator[](Key&& key) { return emplace(std::move(key), T()).first->second; }
    T& at(const Key& key) {
        const iterator it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }
    const T& at(const Key& key) const {
        const const_iterator it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }

    using Container::erase;
    size_type erase(const Key& key) {
        const iterator it = find(key);
        if (it == this->end()) return 0;
        Container::erase(it);
        return 1;
    }

private:
    template <class K>
    iterator lowerBound(const K& key) {
        return std::lower_bound(this->begin(), this->end(), key, [](const value_type& p, const K& k) { return p.first < k; });
    }
    template <class K>
    const_iterator lowerBound(const K& key) const {
        return std::lower_bound(this->begin(), this->end(), key, [](const value_type& p, const K& k) { return p.first < k; });
    }

    // A small object grows one pair at a time, so that it holds no room it does not use; a large
    // one by half its size.
    template <class K, class V>
    iterator insertAt(iterator at, K&& key, V&& value) {
        const auto index = at - this->begin();
        const size_type n = this->size();
        if (n == this->capacity()) this->reserve(n < 16 ? n + 1 : n + n / 2);
        return Container::emplace(this->begin() + index, std::forward<K>(key), std::forward<V>(value));
    }
};

}  // namespace engine
