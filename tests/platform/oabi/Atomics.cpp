// C++ threads on the console's C library and libgcc: std::thread, mutexes
// and condition variables, std::atomic of 8 and 32 bits, 64-bit __sync_*
// and shared_ptr counts from two threads at once (libgcc's __sync_* under
// the C library's one lock), and exceptions thrown and caught in a second
// thread. (A 64-bit std::atomic needs libatomic, which the game does not
// link: it would call the kernel's helper page.)
#include "Check.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Rounds = 20000;

std::atomic<int> narrow{0};
std::atomic<uint8_t> small{0};
int64_t legacy = 0;

void count(const std::shared_ptr<int>& shared, std::vector<std::shared_ptr<int>>& copies) {
    for (int i = 0; i < Rounds; i++) {
        narrow.fetch_add(1);
        small.fetch_add(1);
        __sync_fetch_and_add(&legacy, 3 + (int64_t{1} << 33));
        if (i % 100 == 0) copies.push_back(shared);
    }
}

}  // namespace

int main() {
    auto shared = std::make_shared<int>(7);
    std::vector<std::shared_ptr<int>> mine, theirs;
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    int caught = 0;
    std::thread other([&] {
        count(shared, theirs);
        try {
            throw std::runtime_error(std::string("from the second thread"));
        } catch (const std::exception& error) {
            std::lock_guard<std::mutex> lock(mutex);
            caught += std::string(error.what()) == "from the second thread";
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready = true;
        }
        changed.notify_one();
    });
    count(shared, mine);
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return ready; });
    }
    other.join();
    try {
        (void)std::vector<int>().at(3);
    } catch (const std::out_of_range&) {
        caught++;
    }
    CHECK(narrow.load() == 2 * Rounds);
    CHECK(small.load() == static_cast<uint8_t>(2 * Rounds));
    const int64_t total = 2 * Rounds * (3 + (int64_t{1} << 33));
    CHECK(__sync_fetch_and_add(&legacy, int64_t{0}) == total);
    CHECK(shared.use_count() == 1 + 2 * Rounds / 100);
    theirs.clear();
    mine.clear();
    CHECK(shared.use_count() == 1);
    CHECK(caught == 2);
    CHECK(__sync_bool_compare_and_swap(&legacy, total, int64_t{1}) && legacy == 1);
    CHECK(__sync_val_compare_and_swap(&legacy, total, int64_t{2}) == 1 && legacy == 1);
    return failures;
}
