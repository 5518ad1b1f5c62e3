// The pieces sharded and resumable batches rest on: the shard rule and names, shard
// stamps and their digests, reading summaries back, the --files list, the progress text.

#include "batch/shard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/file_selection.h"
#include "batch/progress_line.h"
#include "batch/sha256.h"
#include "batch/shard_stamp.h"
#include "batch/summary_records.h"

namespace {

using batch::Shard;

// Each message is hashed in a single update and compared as lowercase hex. The cases cover empty
// input, a short message, a message of more than one block and a million bytes.
TEST(Sha256, GivesTheDigestsOfTheStandard) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // Padding edge: 55 bytes fit one block with the length, 56 need a second.
  for (const Case& c :
       {Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Case{std::string(55, 'a'),
             "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        Case{std::string(1000000, 'a'),
             "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}}) {
    batch::Sha256 hash;
    hash.update(c.message);
    EXPECT_EQ(hash.hex_digest(), c.digest) << c.message.size() << " bytes";
  }
  batch::Sha256 pieces;  // the same digest however the bytes arrive
  // The split falls at byte 32, in the middle of a 64-byte block, so update must carry a partial
  // block over from one call to the next.
  pieces.update("abcdbcdecdefdefgefghfghighijhijk");
  pieces.update("ijkljklmklmnlmnomnopnopq");
  EXPECT_EQ(pieces.hex_digest(),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Only "K/N" with plain decimal digits and 1 <= K <= N is accepted. Zero, K above N, signs,
// spaces, a third part, decimals, letters and an overlong count all give nullopt.
TEST(Shard, ReadsKOfNAndNothingElse) {
  EXPECT_EQ(batch::parse_shard("1/1"), (Shard{1, 1}));
  EXPECT_EQ(batch::parse_shard("3/4"), (Shard{3, 4}));
  EXPECT_EQ(batch::parse_shard("12/100"), (Shard{12, 100}));
  for (const char* bad : {"", "1", "0/4", "5/4", "1/0", "-1/4", "+1/4", " 1/4", "1/4 ", "1/4/5",
                          "a/4", "1.0/4", "1/99999999999"}) {
    EXPECT_EQ(batch::parse_shard(bad), std::nullopt) << bad;
  }
}

// Every split from 1 to 5 shards is tried with 0 to 12 lines. Each line index must have exactly
// one owning shard, and shard_size must equal the count that shard_holds gives line by line,
// including for zero lines.
TEST(Shard, DealsEveryLineToExactlyOneShardInTurn) {
  for (unsigned count = 1; count <= 5; ++count) {
    for (std::size_t lines = 0; lines <= 12; ++lines) {
      std::vector<std::size_t> held(count);
      for (std::size_t i = 0; i < lines; ++i) {
        int owners = 0;
        for (unsigned k = 1; k <= count; ++k) {
          if (batch::shard_holds({k, count}, i)) {
            ++owners;
            ++held[k - 1];
          }
        }
        EXPECT_EQ(owners, 1);
      }
      for (unsigned k = 1; k <= count; ++k) {
        EXPECT_EQ(batch::shard_size({k, count}, lines), held[k - 1]) << k << "/" << count;
      }
    }
  }
  EXPECT_TRUE(batch::shard_holds({2, 3}, 4));  // line index 4 of 3 shards: shard 2
}

// Shard 1 of 1 writes the plain summary.csv, so neither that name nor "summary-1-of-1.csv" maps
// back to a shard. Neither do K above N, .partial or .journal suffixes, or names of another shape.
TEST(Shard, NamesItsSummaryAndKnowsTheNameAgain) {
  EXPECT_EQ(batch::shard_summary_name({2, 4}), "summary-2-of-4.csv");
  EXPECT_EQ(batch::shard_summary_name({1, 1}), "summary.csv");
  EXPECT_EQ(batch::shard_of_summary_name("summary-2-of-4.csv"), (Shard{2, 4}));
  for (const char* other :
       {"summary.csv", "summary-1-of-1.csv", "summary-5-of-4.csv", "summary-2-of-4.csv.partial",
        "summary-2-of-4.csv.journal", "summary-x-of-4.csv", "summary-2-4.csv"}) {
    EXPECT_EQ(batch::shard_of_summary_name(other), std::nullopt) << other;
  }
}

// parse_stamp accepts exactly what stamp_record writes. A trailing space, a dropped last
// character, a K above N or a signed index all make it refuse.
TEST(ShardStamp, ReadsBackOnlyWhatItWrote) {
  const batch::ShardStamp stamp{{2, 4}, 46, std::string(64, 'a'), std::string(64, '0'), {}};
  const std::string record = batch::stamp_record(stamp);
  EXPECT_EQ(record, "# capture shard 2 of 4, 46 reaction lines, reactions sha256 " +
                        std::string(64, 'a') + ", table sha256 " + std::string(64, '0'));
  EXPECT_EQ(batch::parse_stamp(record), stamp);
  for (const std::string& other :
       {std::string("line,reaction,end"), record + " ", record.substr(0, record.size() - 1),
        "# capture shard 5 of 4, 46" + record.substr(record.find(" reaction lines")),
        "# capture shard +2 of 4" + record.substr(record.find(','))}) {
    EXPECT_EQ(batch::parse_stamp(other), std::nullopt) << other;
  }
  // same_batch ignores the shard index, so shards 2 and 3 of one split are one batch. A change to
  // the count, the line count or either digest makes it another batch.
  batch::ShardStamp other_shard = stamp;
  other_shard.shard.index = 3;
  EXPECT_TRUE(batch::same_batch(stamp, other_shard));
  for (auto change : {+[](batch::ShardStamp& s) { s.shard.count = 5; },
                      +[](batch::ShardStamp& s) { s.line_count = 47; },
                      +[](batch::ShardStamp& s) { s.reactions_sha256[0] = 'b'; },
                      +[](batch::ShardStamp& s) { s.table_sha256[63] = '1'; }}) {
    batch::ShardStamp changed = stamp;
    change(changed);
    EXPECT_FALSE(batch::same_batch(stamp, changed));
  }
}

TEST(ShardStamp, RecordsTheOptionsThatChangeTheRowsOnlyWhenGiven) {
  batch::ShardStamp stamp{{1, 1}, 3, std::string(64, 'a'), std::string(64, 'b'), {}};
  // With no options the record has no options part. Given options are appended after ", given",
  // each name and value joined by single spaces, in their stored order.
  const std::string plain = batch::stamp_record(stamp);
  stamp.options = {{"--energies", "E*=30,31"}, {"--band", "0.68"}};
  const std::string record = batch::stamp_record(stamp);
  EXPECT_EQ(record, plain + ", given --energies E*=30,31 --band 0.68");
  EXPECT_EQ(batch::parse_stamp(record), stamp);
  // Loose forms are refused: an empty "given", stray or doubled spaces, a name without a value,
  // another keyword, a name without dashes and a missing space after the comma.
  for (const std::string& other :
       {plain + ", given", plain + ", given ", plain + ", given --energies",
        plain + ", given --energies ", plain + ", given --energies  E*=30",
        plain + ", given --energies E*=30 ", plain + ", with --energies E*=30",
        plain + ", given energies E*=30", plain + ",given --energies E*=30"}) {
    EXPECT_EQ(batch::parse_stamp(other), std::nullopt) << other;
  }
  // Options are no part of which batch the rows belong to, but they must agree as well.
  batch::ShardStamp without = stamp;
  without.options.clear();
  EXPECT_TRUE(batch::same_batch(stamp, without));
}

// Matching lists give an empty string. Otherwise each differing option gets one clause naming its
// value, or "none", under each side's label, and the clauses are joined by "; ".
TEST(ShardStamp, SaysHowTheOptionsOfTwoStampsDiffer) {
  using Options = std::vector<batch::StampedOption>;
  const Options banded = {{"--at", "E*=35"}, {"--band", "0.5"}};
  EXPECT_EQ(batch::option_differences(banded, "there", banded, "here"), "");
  EXPECT_EQ(batch::option_differences(banded, "there", {{"--at", "E*=35"}, {"--band", "0.95"}},
                                      "here"),
            "--band '0.5' there, '0.95' here");
  EXPECT_EQ(batch::option_differences({}, "in a", {{"--energies", "Elab=240"}}, "in b"),
            "--energies none in a, 'Elab=240' in b");
  EXPECT_EQ(batch::option_differences(banded, "there", {{"--energies", "Ecm=60"}}, "here"),
            "--at 'E*=35' there, none here; --band '0.5' there, none here; --energies none "
            "there, 'Ecm=60' here");
  // A long energy list is named by its first bytes.
  const std::string many = "Ecm=" + std::string(200, '1');
  // The 204-byte value is shown as its first 40 bytes followed by "...".
  EXPECT_EQ(batch::option_differences({{"--at", many}}, "there", {}, "here"),
            "--at '" + many.substr(0, 40) + "'... there, none here");
}

// row_line_number reads a row's leading number and gives nullopt for the header. A row whose third
// field reads "error 59" counts as an error even when its quoted second field holds commas.
TEST(SummaryRecords, NumberRowsAndTellErrors) {
  EXPECT_EQ(batch::row_line_number("8,x"), 8);
  EXPECT_EQ(batch::row_line_number("line,reaction"), std::nullopt);
  EXPECT_TRUE(batch::row_is_error("6,\"16 8, x\",error 59,,"));
  EXPECT_FALSE(batch::row_is_error("4,80Se_208Pb,shallow_pocket,80"));
}

// "all" and the full list of five words both give the default selection. Empty items, repeats,
// wrong case, spaces and "all" mixed with other words are refused.
TEST(FileSelection, ReadsAListOfTheFileWords) {
  const auto selection = batch::parse_file_selection("sigma,bdis");
  ASSERT_TRUE(selection);
  EXPECT_EQ(*selection, (batch::FileSelection{{false, true, false, true}, false}));
  EXPECT_EQ(batch::parse_file_selection("all"), batch::FileSelection{});
  EXPECT_EQ(batch::parse_file_selection("potential,bdis,t,sigma,console"), batch::FileSelection{});
  for (const char* bad : {"", "sigma,", ",sigma", "sigma,sigma", "T", "sigma bdis", "all,t"}) {
    EXPECT_EQ(batch::parse_file_selection(bad), std::nullopt) << bad;
  }
}

// The rate is the third argument over the fourth: 10 / 2.0 = 5.0/s. Time left is (total - done) /
// rate: 20 at 5/s is 4 s, 40000 at 100/s is 400 s or 6 min 40 s, and 100000 at 1/s is 27 h 46 min
// with the seconds dropped. With nothing done only the counts show.
TEST(ProgressLine, TellsDoneTotalRateAndTimeLeft) {
  EXPECT_EQ(batch::progress_text(0, 40, 0, 0.0), "capture: 0 of 40 reactions");
  EXPECT_EQ(batch::progress_text(20, 40, 10, 2.0), "capture: 20 of 40 reactions, 5.0/s, 4 s left");
  EXPECT_EQ(batch::progress_text(100, 40100, 100, 1.0),
            "capture: 100 of 40100 reactions, 100.0/s, 6 min 40 s left");
  EXPECT_EQ(batch::progress_text(1, 100001, 1, 1.0),
            "capture: 1 of 100001 reactions, 1.0/s, 27 h 46 min left");
}

}  // namespace
