// The checks the core makes around the front end's questions: which standing
// answer keeps a question from the front end, what it answers then, and the
// locked media that are bound again without asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/job/questions.h"
#include "support/fake_front_end.h"

namespace rw {
namespace {

struct QuestionCase {
  Question question;
  const char* event;           // what the fake records when it is asked
  int16_t GivenFlags::*given;  // nullptr: looked at by the front end
  int lock;                    // index in param_lock; -1: none
  bool media;
};

const std::vector<QuestionCase> kCases = {
    {Question::device, "ask_device", &GivenFlags::rom, 0, false},
    {Question::read_medium, "ask_read_medium", nullptr, 1, true},
    {Question::write_medium, "ask_write_medium", nullptr, 2, true},
    {Question::verify_medium, "ask_verify_medium", nullptr, 3, true},
    {Question::top, "ask_top", &GivenFlags::top, 4, false},
    {Question::total, "ask_total", &GivenFlags::total, 5, false},
    {Question::offset, "ask_offset", &GivenFlags::offset, 6, false},
    {Question::alignment, "ask_alignment", &GivenFlags::align, 7, false},
    {Question::address, "ask_address", &GivenFlags::address, -1, false},
    {Question::data, "ask_data", &GivenFlags::data, -1, false},
};

enum class Standing { nothing, failed_before, given, locked };

struct Outcome {
  bool asked;
  int result;
};

Outcome run(Program program, const QuestionCase& q, Standing standing) {
  Context cx(program);
  test::FakeFrontEnd fe(cx);
  cx.fe = &fe;
  if (standing == Standing::failed_before) cx.job.job_error = -1;
  if (standing == Standing::given) {
    if (q.given != nullptr) cx.job.given.*q.given = 1;
    cx.job.given.read_fmt = cx.job.given.write_fmt = cx.job.given.verify = 1;
    cx.job.given.read_name = cx.job.given.write_name = 1;
  }
  if (standing == Standing::locked) {
    // Only the parameter's own lock; a question without one sees all eight.
    if (q.lock >= 0) {
      cx.job.param_lock[static_cast<std::size_t>(q.lock)] = 1;
    } else {
      cx.job.param_lock.fill(1);
    }
  }
  const int result = ask(cx, q.question);
  return {fe.events == std::vector<std::string>{q.event}, result};
}

TEST(QuestionChecks, AStandingAnswerKeepsTheQuestionFromTheFrontEnd) {
  for (const QuestionCase& q : kCases) {
    for (const Program p : {Program::romwriter, Program::romwriter_tty}) {
      const bool tty = p == Program::romwriter_tty;
      const std::string name = std::string(q.event) + (tty ? " (tty)" : "");

      const Outcome plain = run(p, q, Standing::nothing);
      EXPECT_TRUE(plain.asked) << name;

      // After a failure: the media answer -1 in both programs, the others
      // only in romwriter_tty.
      const Outcome failed = run(p, q, Standing::failed_before);
      EXPECT_FALSE(failed.asked) << name;
      EXPECT_EQ(failed.result, q.media || tty ? -1 : 0) << name;

      // A given medium or file name is the front end's to look at.
      const Outcome given = run(p, q, Standing::given);
      EXPECT_EQ(given.asked, q.media) << name;
      if (!q.media) {
        EXPECT_EQ(given.result, 0) << name;
      }

      // Locks exist only in romwriter, and only for eight parameters.
      const Outcome locked = run(p, q, Standing::locked);
      EXPECT_EQ(locked.asked, tty || q.lock < 0) << name;
      if (!locked.asked) {
        EXPECT_EQ(locked.result, 0) << name;
      }
    }
  }
}

TEST(QuestionChecks, TheCommandIsAskedAfterAFailureButNotWhenGiven) {
  Context cx(Program::romwriter_tty);
  test::FakeFrontEnd fe(cx, {"W"});
  cx.fe = &fe;
  cx.job.job_error = -1;
  ask(cx, Question::command);
  EXPECT_EQ(cx.job.exec_mode, "W");
  cx.job.given.mode = 1;
  ask(cx, Question::command);
  EXPECT_EQ(fe.events, std::vector<std::string>{"ask_command"});
}

// romwriter: a locked medium is bound again with its code (a limit left by
// an earlier command must not clip the next run); after a failure nothing is
// bound.
TEST(QuestionChecks, LockedMediaAreBoundAgain) {
  struct Case {
    Question question;
    int lock;
  };
  for (const Case& c : {Case{Question::read_medium, 1}, Case{Question::write_medium, 2},
                        Case{Question::verify_medium, 3}}) {
    for (const bool failed_before : {false, true}) {
      Context cx(Program::romwriter);
      test::FakeFrontEnd fe(cx);
      cx.fe = &fe;
      cx.job.read_fmt = cx.job.write_fmt = 2;  // Memory
      cx.job.verify_fmt = 1;                   // Memory verify
      cx.job.maxad1b = cx.job.Maxad1b_wt = 0x7F;
      cx.job.param_lock[static_cast<std::size_t>(c.lock)] = 1;
      if (failed_before) cx.job.job_error = -1;
      EXPECT_EQ(ask(cx, c.question), failed_before ? -1 : 0);
      EXPECT_TRUE(fe.events.empty());
      const bool read = c.question == Question::read_medium;
      const bool bound = (read ? cx.media.reader != nullptr : cx.media.writer != nullptr);
      EXPECT_EQ(bound, !failed_before) << c.lock;
      EXPECT_EQ(read ? cx.media.writer : nullptr, nullptr) << c.lock;
      if (bound) {
        EXPECT_EQ(read ? cx.job.maxad1b : cx.job.Maxad1b_wt, cx.job.mem_size - 1) << c.lock;
      }
    }
  }
}

// A locked verify code that names no verify medium is refused as an asked
// one is; the write medium's writer is not left as the verify sink.
TEST(QuestionChecks, LockedVerifyCodeIsChecked) {
  Context cx(Program::romwriter);
  test::FakeFrontEnd fe(cx);
  cx.fe = &fe;
  cx.job.param_lock[3] = 1;
  cx.job.verify_fmt = 5;
  EXPECT_EQ(ask(cx, Question::verify_medium), -1);
  EXPECT_EQ(cx.job.job_error, -1);
  EXPECT_EQ(fe.messages(), std::vector<std::string>{"alert:This verify type is not exist \n"});
  EXPECT_TRUE(cx.outcome.has(Cause::refused_parameter));
}

}  // namespace
}  // namespace rw
