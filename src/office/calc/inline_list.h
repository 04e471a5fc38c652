/*
 * Entries live in a union of an inline buffer and a heap pointer. capacity_ tells which is in use:
 * it is never below N, and the heap is in use exactly when it is above N. Growth doubles the
 * capacity and copies bytes with memcpy. Moves steal a heap block or copy the inline bytes, then
 * leave the source empty and inline. clear and erase only shrink size_, so a heap block, once
 * taken, stays until release.
 */
#pragma once
// A list that keeps its first N entries in place and moves to the heap only beyond them. The
// dependency graph keeps one list per read cell, per row and per formula, nearly all of one or
// two entries: a heap block for each made most of the cost of building the graph.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace office::calc {

template <class T, std::uint32_t N> class InlineList
{
    // memcpy copies and no destructor calls are sound only for such types.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    InlineList() = default;
    InlineList(const InlineList& o) { assign(o.begin(), o.end()); }
    InlineList(InlineList&& o) noexcept { take(o); }
    InlineList& operator=(const InlineList& o)
    {
        if (this != &o) {
            // clear keeps the current block, so the copy refills it before growing.
            clear();
            assign(o.begin(), o.end());
        }
        return *this;
    }
    InlineList& operator=(InlineList&& o) noexcept
    {
        if (this != &o) {
            // This list's own heap block is freed first; take overwrites heap_ without freeing it.
            release();
            take(o);
        }
        return *this;
    }
    template <class It> InlineList(It first, It last) { assign(first, last); }
    ~InlineList() { release(); }

    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[size_ - 1]; }

    void push_back(const T& v)
    {
        // Capacity doubles from N, for instance 2, then 4, then 8.
        if (size_ == capacity_) grow(std::uint32_t(capacity_ * 2));
        data()[size_++] = v;
    }
    void clear() { size_ = 0; }
    template <class P> void eraseIf(P&& pred)
    {
        // remove_if keeps the order of the entries that survive, and the list never moves back
        // inline.
        size_ = std::uint32_t(std::remove_if(begin(), end(), pred) - begin());
    }
    void erase(const T& v)
    {
        eraseIf([&](const T& x) { return x == v; });
    }

  private:
    bool onHeap() const { return capacity_ > N; }
    T* data() { return onHeap() ? heap_ : reinterpret_cast<T*>(inline_); }
    const T* data() const { return onHeap() ? heap_ : reinterpret_cast<const T*>(inline_); }

    template <class It> void assign(It first, It last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    void grow(std::uint32_t capacity)
    {
        T* block = std::allocator<T>().allocate(capacity);
        // The entries are copied before release(), because release frees the old block and resets
        // capacity_, which would redirect data().
        std::memcpy(static_cast<void*>(block), data(), sizeof(T) * size_);
        release();
        heap_ = block;
        capacity_ = capacity;
    }
    void release()
    {
        if (onHeap()) std::allocator<T>().deallocate(heap_, capacity_);
        // Resets only capacity_, so data() points inline again; callers set size_.
        capacity_ = N;
    }
    void take(InlineList& o)
    {
        size_ = o.size_;
        capacity_ = o.capacity_;
        // The heap block is stolen, and resetting `o` to inline capacity keeps its destructor from
        // freeing it.
        if (o.onHeap())
            heap_ = o.heap_;
        else
            std::memcpy(static_cast<void*>(inline_), o.inline_, sizeof(T) * o.size_);
        o.size_ = 0;
        o.capacity_ = N;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
    // heap_ is meaningful only while capacity_ exceeds N; otherwise the bytes hold inline entries.
    union {
        alignas(T) unsigned char inline_[sizeof(T) * N];
        T* heap_;
    };
};

} // namespace office::calc
