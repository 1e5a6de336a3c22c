/*
 * Checks a ring of task slots whose Post returns a ticket, an id and a generation, that Run needs
 * to find the task again. The id names the slot and the generation tells its successive tasks
 * apart, so a late or repeated message does nothing.
 */
#include <engine/components>

#include <gtest/gtest.h>

using components::TaskQueue;

namespace {

// Gives the error's text, code and place, for comparison; other exception types pass through to
// GoogleTest.
std::string ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const qiv::error::Exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(TaskQueue, SizesMustBePowersOfTwo) {
  for (std::uint32_t size : {0u, 12u}) {
    TaskQueue queue;
    EXPECT_EQ(ErrorOf([&] { queue.Init({"Q", size}); }), "0x0000000000000001 engine/task_queue:25") << size;
    EXPECT_FALSE(queue.IsInitialized());
  }
  TaskQueue queue;
  queue.Init({"Q", 16});
  EXPECT_EQ(ErrorOf([&] { queue.Init({"Q", 16}); }), "0x0000000000000009 engine/task_queue:23");
}

TEST(TaskQueue, PostsGoRoundTheRing) {
  TaskQueue queue;
  queue.Init({"Q", 16});
  std::vector<std::uint32_t> ids;
  // Nothing runs in between, so the seventeenth post takes slot 0 while its first task is still
  // waiting: a full ring does not refuse.
  for (int i = 0; i < 17; ++i) ids.push_back(queue.Post([] {}).id);
  for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ids[i], i);
  EXPECT_EQ(ids[16], 0u);
  EXPECT_EQ(ErrorOf([&] { queue.Post(nullptr); }), "0x0000000000000001 engine/task_queue:38");
}

TEST(TaskQueue, EachTaskRunsOnceAndStaleMessagesRunNothing) {
  TaskQueue queue;
  queue.Init({"Q", 2});
  int first = 0;
  int second = 0;
  const TaskQueue::Ticket a = queue.Post([&] { ++first; });
  queue.Run(a.id, a.generation);
  queue.Run(a.id, a.generation);  // a repeated message
  EXPECT_EQ(first, 1);

  const TaskQueue::Ticket b = queue.Post([&] { ++second; });
  const TaskQueue::Ticket c = queue.Post([&] { ++second; });  // takes a's slot again
  EXPECT_EQ(c.id, a.id);
  queue.Run(a.id, a.generation);  // stale: the slot holds c now
  EXPECT_EQ(second, 0);
  queue.Run(b.id, b.generation);
  queue.Run(c.id, c.generation);
  EXPECT_EQ(second, 2);

  // Slots are 0 and 1, so id 2 is an error, unlike a stale generation, which is ignored.
  EXPECT_EQ(ErrorOf([&] { queue.Run(2, 1); }), "0x0000000000000001 engine/task_queue:48");
}

// With a single slot the inner post lands where the running task came from, and must not disturb
// it.
TEST(TaskQueue, ATaskMayPostIntoItsOwnSlot) {
  TaskQueue queue;
  queue.Init({"Q", 1});
  int runs = 0;
  TaskQueue::Ticket next{};
  const TaskQueue::Ticket first = queue.Post([&] {
    ++runs;
    next = queue.Post([&] { ++runs; });
  });
  queue.Run(first.id, first.generation);
  queue.Run(next.id, next.generation);
  EXPECT_EQ(runs, 2);
  queue.Uninit();
  EXPECT_EQ(ErrorOf([&] { queue.Post([] {}); }), "0x0000000000000009 engine/task_queue:37");
  EXPECT_EQ(ErrorOf([&] { queue.Run(0, 0); }), "0x0000000000000009 engine/task_queue:47");
}

}  // namespace
