/*
 * Replaces the global allocation operators with versions that raise one shared counter, and
 * measures a stretch of code by the difference between two readings of it. The operators come from
 * a macro, because a program may define them only once while this header can be included in many
 * sources. AllocationScope takes the first reading when it is constructed and the second whenever
 * count is called. Under AddressSanitizer the macro expands to nothing and the counter stays at
 * zero, so a test should look at kCountsAllocations before it trusts a count.
 */
#pragma once
// Counts heap allocations made through operator new, so a test can check that steady frames allocate
// nothing. Put LS_DEFINE_ALLOCATION_COUNTER in one source file of a test program. Sanitizer builds keep
// their own allocator and skip such checks.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacement operators below pair malloc with free throughout; GCC, seeing free inlined into a delete
// of memory from new, takes it for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace ls::testing {
// Being inline, this is one variable for the whole program, so the operators in one source and the
// scopes in others see the same number. It is atomic because threads may allocate at the same
// time.
inline std::atomic<long> allocationCount{0};
#if defined(__SANITIZE_ADDRESS__)
// With the counter stuck at zero, a check for no allocations would pass without testing anything;
// this flag lets the test skip it.
inline constexpr bool kCountsAllocations = false;
#else
// True says only that the macro has operators to define. A program that never expands it still
// reads zero.
inline constexpr bool kCountsAllocations = true;
#endif

// Allocations made while it lives.
class AllocationScope {
public:
    // The scope only reads the counter, so scopes can nest or overlap without disturbing each
    // other.
    AllocationScope() : start_(allocationCount.load()) {}
    // Can be called repeatedly while the scope lives. Starting at 120 and now at 123 gives 3;
    // frees do not lower it, and allocations by other threads are included.
    long count() const { return allocationCount.load() - start_; }

private:
    long start_;
};
}  // namespace ls::testing

#if defined(__SANITIZE_ADDRESS__)
#define LS_DEFINE_ALLOCATION_COUNTER
#else
// Expand this at global scope, since replacement operators may not sit in a namespace. A request
// for 0 bytes becomes malloc(1), because malloc(0) may return null while new must not. The aligned
// form rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment
// 16 become (20 + 15) / 16 * 16 = 32. Array forms forward to the single ones, so each request
// counts once. Every delete can use free, which releases memory from both malloc and
// aligned_alloc; changing one side alone would break that pairing.
#define LS_DEFINE_ALLOCATION_COUNTER                                            \
    void* operator new(std::size_t n) {                                         \
        ++ls::testing::allocationCount;                                         \
        if (void* p = std::malloc(n ? n : 1)) return p;                         \
        throw std::bad_alloc();                                                 \
    }                                                                           \
    void* operator new[](std::size_t n) {                                       \
        return operator new(n);                                                 \
    }                                                                           \
    void* operator new(std::size_t n, std::align_val_t a) {                     \
        ++ls::testing::allocationCount;                                         \
        std::size_t al = static_cast<std::size_t>(a);                           \
        if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p; \
        throw std::bad_alloc();                                                 \
    }                                                                           \
    void* operator new[](std::size_t n, std::align_val_t a) {                   \
        return operator new(n, a);                                              \
    }                                                                           \
    void operator delete(void* p) noexcept {                                    \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete[](void* p) noexcept {                                  \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete(void* p, std::size_t) noexcept {                       \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete[](void* p, std::size_t) noexcept {                     \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete(void* p, std::align_val_t) noexcept {                  \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete[](void* p, std::align_val_t) noexcept {                \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete(void* p, std::size_t, std::align_val_t) noexcept {     \
        std::free(p);                                                           \
    }                                                                           \
    void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {   \
        std::free(p);                                                           \
    }
#endif
