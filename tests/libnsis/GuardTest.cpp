// Processor faults inside an export body reach the script as category 5, with
// the body's destructors run, and the guard stays usable.
#include <nsis/nsis>

#include "FaultKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using faultkinds::nowhere;
volatile int zero = 0;

class Guard : public testing::Test {
protected:
  void SetUp() override {
    g_stringsize = 1024;
    g_stacktop = &top;
  }
  std::vector<std::wstring> Drain() {
    std::vector<std::wstring> entries;
    wchar_t buffer[1025];
    while (top) {
      popstring(buffer);
      entries.emplace_back(buffer);
    }
    return entries;
  }
  stack_t* top = nullptr;
};

struct Flag {
  bool& set;
  ~Flag() { set = true; }
};

TEST_F(Guard, AccessViolationBecomesCategoryFiveWithUnwinding) {
  std::mutex lock;
  bool unwound = false;
  nsis::RunExport({"lumora/lumora", 97}, [&] {
    std::lock_guard<std::mutex> held(lock);
    Flag flag{unwound};
    *nowhere = 1;
  });
  EXPECT_TRUE(unwound);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"-1073741819", L"5",
                                                L"0x00000005c0000005 libs/libnsis/include/nsis/nsis:26"}));
}

TEST_F(Guard, EachFaultIsReportedAndTheNextCommandSucceeds) {
  nsis::RunExport({"lumora/lumora", 97}, [] { volatile int quotient = 10 / zero; (void)quotient; });
  EXPECT_EQ(Drain()[0], std::to_wstring(static_cast<int>(EXCEPTION_INT_DIVIDE_BY_ZERO)));
  nsis::RunExport({"lumora/lumora", 97}, [] { (void)*nowhere; });
  EXPECT_EQ(Drain()[0], L"-1073741819");
  nsis::RunExport({"lumora/lumora", 97}, [] {});
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"0", L"0"}));
}

TEST_F(Guard, FaultsInNestedFramesUnwindThemAll) {
  int destroyed = 0;
  struct Counted {
    int& count;
    ~Counted() { ++count; }
  };
  std::function<void(int)> dive = [&](int depth) {
    Counted c{destroyed};
    if (depth == 0) *nowhere = 2;
    dive(depth - 1);
  };
  nsis::RunExport({"lumora/lumora", 97}, [&] { dive(5); });
  EXPECT_EQ(destroyed, 6);
  EXPECT_EQ(Drain()[1], L"5");
}

TEST_F(Guard, ThrownExceptionsKeepTheirOwnNumbers) {
  nsis::RunExport({"lumora/lumora", 97}, [] { qiv::error::Raise({"engine/engine", 62}, qiv::error::InvalidState); });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"9", L"0", L"0x0000000000000009 engine/engine:62"}));
}

TEST_F(Guard, ExceptionsHandledInsideTheBodyStayThere) {
  // OutputDebugString raises and handles its own structured exception.
  nsis::RunExport({"lumora/lumora", 97}, [] { OutputDebugStringA("guard test\n"); });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"0", L"0"}));
}

// Faults outside what this module can unwind: the guard resumes in its own
// frame, gives back the lock the body held and reports the fault; the next
// command works.
TEST_F(Guard, FaultsBeyondThisModulesUnwindDataAreRecoveredInTheGuard) {
  for (const faultkinds::Kind& kind : faultkinds::Kinds()) {
    SCOPED_TRACE(kind.name);
    std::mutex lock;
    nsis::RunExport({"lumora/lumora", 97}, [&] {
      qiv::windows::FaultSafeLock<std::mutex> held(lock);
      kind.fault();
    });
    EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"-1073741819", L"5",
                                                  L"0x00000005c0000005 libs/libnsis/include/nsis/nsis:26"}));
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
    nsis::RunExport({"lumora/lumora", 97}, [&] { qiv::windows::FaultSafeLock<std::mutex> held(lock); });
    EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"0", L"0"}));
  }
}

// A fault in this module's own frames beneath the recovered ones still unwinds
// them where the unwind data allows it, and a held lock is given back once.
TEST_F(Guard, AHeldLockIsGivenBackOnceOnEveryWayOut) {
  struct Counting {
    int unlocks = 0;
    void lock() {}
    void unlock() { ++unlocks; }
  };
  for (void (*body)() : {+[] {}, +[] { *nowhere = 5; }, &faultkinds::WcslenOfNull,
                         +[] { qiv::error::Raise({"engine/engine", 62}, qiv::error::InvalidState); }}) {
    Counting mutex;
    nsis::RunExport({"lumora/lumora", 97}, [&] {
      qiv::windows::FaultSafeLock<Counting> held(mutex);
      body();
    });
    Drain();
    EXPECT_EQ(mutex.unlocks, 1);
  }
}

TEST_F(Guard, NestedGuardsTakeTheFaultsOfTheirOwnBodies) {
  bool innerReported = false;
  nsis::RunExport({"lumora/lumora", 97}, [&] {
    try {
      nsis::GuardedExport([] { faultkinds::WcslenOfNull(); });
    } catch (const qiv::error::Exception& e) {
      innerReported = e.category == qiv::error::StructuredException;
    }
  });
  EXPECT_TRUE(innerReported);
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"0", L"0"}));
}

}  // namespace
