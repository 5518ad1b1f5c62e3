// Merging shard summaries: the whole batch's summary back, byte for byte, or a clear
// refusal when the shards do not make one batch.

#include "batch/summary_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "batch/refusal.h"
#include "batch/shard.h"
#include "batch/shard_stamp.h"
#include "batch/summary_table.h"
#include "batch/summary_writer.h"
#include "capture/energies.h"
#include "capture/error.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TemporaryDirectory;
using test_support::write_file;

// header is the summary header with no energy spec; at_header is the header for the single spec
// E*=35, whose columns differ from header's.
const std::string header = batch::summary_header();
const std::string at_header = batch::summary_header({capture::parse_energy_spec("E*=35")});
// Rows as a batch writes them, with gaps in the line numbers (comments), a quoted field
// holding a comma and an extra column the merge must carry without knowing it.
const std::vector<std::string> rows = {"2,16O_208Pb,complete,16,8,208,82,76.3",
                                       "3,48Ca_248Cm,complete,48,20,248,96,205.1",
                                       "5,\"16, 8, x\",error 59,,,,,",
                                       "6,12C_12C,complete,12,6,12,6,6.1",
                                       "9,16O_208Pb_2,complete,16,8,208,82,76.3",
                                       "10,80Se_208Pb,shallow_pocket,80,34,208,82,285.4",
                                       "11,4He_208Pb,complete,4,2,208,82,21.0"};

// Every line ends in CRLF, and the merge tests compare whole files byte for byte, so the line end
// is part of what must match.
std::string records(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Stamps from stamp_of differ only in index and count; line count and both digests always agree.
// The spoiling cases change one field to make a shard of another batch.
batch::ShardStamp stamp_of(unsigned index, unsigned count) {
  return {{index, count}, rows.size(), std::string(64, 'a'), std::string(64, 'b'), {}};
}

// The summary shard K of N writes for `rows`.
std::string shard_text(const batch::ShardStamp& stamp) {
  // The stamp record comes first, then the header, then only the rows whose index the shard holds.
  std::vector<std::string> lines = {batch::stamp_record(stamp), header};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (batch::shard_holds(stamp.shard, i)) lines.push_back(rows[i]);
  }
  return records(lines);
}

// The fixture writes a full set of shards into a fresh directory; each test then merges them or
// spoils them first.
class MergeShards : public testing::Test {
 public:  // for the cases that spoil a set of shards
  void write_shards(unsigned count) {
    for (unsigned k = 1; k <= count; ++k) write_shard(stamp_of(k, count));
  }
  void write_shard(const batch::ShardStamp& stamp) {
    write_file(dir / batch::shard_summary_name(stamp.shard), shard_text(stamp));
  }
  // The message of the merge's refusal, after the directory it names; the summary is
  // left as it was.
  std::string failure() {
    // An existing summary.csv is written first so the test can check that a refused merge leaves
    // it untouched.
    write_file(dir / "summary.csv", "earlier\r\n");
    try {
      batch::merge_shard_summaries(dir.path());
    } catch (const batch::Refusal& failure) {
      EXPECT_EQ(read_file(dir / "summary.csv"), "earlier\r\n");
      EXPECT_EQ(failure.status(), textio::shards_do_not_fit);
      const std::string prefix = "capture: cannot merge " + dir.path().string() + ": ";
      const std::string message = failure.what();
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      // If the prefix is missing the whole message is returned, so the caller's search still runs
      // and reports the text.
      return message.substr(message.rfind(prefix, 0) == 0 ? prefix.size() : 0);
    }
    ADD_FAILURE() << "the merge did not fail";
    return "";
  }

  TemporaryDirectory dir;
};

// Splits of 2, 3, 7 and 9 shards of the seven rows must all merge into the header followed by
// every row in line order. The report must count the shards and the rows.
TEST_F(MergeShards, GivesBackTheWholeSummaryByteForByte) {
  const std::string whole = records({header}) + records(rows);
  for (const unsigned count : {2u, 3u, 7u, 9u}) {  // 9: two shards without rows
    SCOPED_TRACE(count);
    // The directory is emptied between splits, so shard files of the previous count cannot remain
    // beside the new ones.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    write_shards(count);
    const batch::MergeReport report = batch::merge_shard_summaries(dir.path());
    EXPECT_EQ(read_file(dir / "summary.csv"), whole);
    EXPECT_EQ(report.shards, count);
    EXPECT_EQ(report.rows, rows.size());
    EXPECT_FALSE(report.every_line_ran);  // line 5 is an error
    EXPECT_FALSE(fs::exists(dir / "summary.csv.partial"));
  }
}

// Every shard gets the header for --at E*=35; the merged summary must keep that header and all the
// rows.
TEST_F(MergeShards, TakesTheColumnsOfAtWhenEveryShardHasThem) {
  write_shards(3);
  for (unsigned k = 1; k <= 3; ++k) {
    const fs::path path = dir / batch::shard_summary_name({k, 3});
    std::string text = read_file(path);
    text.replace(text.find(header), header.size(), at_header);
    write_file(path, text);
  }
  batch::merge_shard_summaries(dir.path());
  EXPECT_EQ(read_file(dir / "summary.csv"), records({at_header}) + records(rows));
}

// The whole batch's summary stays a plain table; the stamp of shards given options goes
// beside it, standing for that summary alone, and a merge of shards given none removes it.
TEST_F(MergeShards, KeepsTheOptionsOfItsShardsBesideTheSummary) {
  // whole is the stamp expected beside the merged summary: shard 1 of 1 carrying the shards'
  // options.
  batch::ShardStamp whole = stamp_of(1, 1);
  whole.options = {{"--energies", "E*=30,40"}};
  for (unsigned k = 1; k <= 2; ++k) {
    batch::ShardStamp given = whole;
    given.shard = {k, 2};
    write_shard(given);
  }
  batch::merge_shard_summaries(dir.path());
  const std::string summary = read_file(dir / "summary.csv");
  EXPECT_EQ(summary, records({header}) + records(rows));
  // stands_for is true for the summary exactly as merged and false once a row is appended, so the
  // stamp speaks only for that content.
  const auto stamp_file = batch::read_summary_stamp(dir / "summary.csv", summary, 4);
  ASSERT_TRUE(stamp_file.has_value());
  EXPECT_EQ(stamp_file->stamp_record, batch::stamp_record(whole));
  EXPECT_TRUE(stamp_file->stands_for);
  EXPECT_FALSE(batch::read_summary_stamp(dir / "summary.csv", summary + "1,x\r\n", 4)->stands_for);

  // Merging again from shards given no options must remove the stamp beside the summary.
  write_shards(2);
  batch::merge_shard_summaries(dir.path());
  EXPECT_FALSE(fs::exists(dir / "summary.csv.stamp"));
}

// Nothing to merge where there is no directory: said so, before any lock is taken.
TEST_F(MergeShards, SaysWhenTheDirectoryIsNone) {
  // A plain file named "file" serves as the path that exists but is not a directory.
  write_file(dir / "file", "");
  for (const auto& [path, why] : {std::pair{dir / "none", "no such directory"},
                                  std::pair{dir / "file", "it is not a directory"}}) {
    try {
      batch::merge_shard_summaries(path);
      ADD_FAILURE() << "merged " << path;
    } catch (const batch::Refusal& refusal) {
      EXPECT_EQ(refusal.status(), textio::shards_do_not_fit);
      EXPECT_EQ(refusal.what(), "capture: cannot merge " + path.string() + ": " + why);
    }
  }
  // A merge of a missing directory must not create it.
  EXPECT_FALSE(fs::exists(dir / "none"));
}

// Each case starts from three good shards, spoils them in one way, then expects the refusal to
// contain its message within 1000 characters.
TEST_F(MergeShards, RefusesShardsThatDoNotMakeOneBatch) {
  struct Case {
    const char* what;
    void (*spoil)(MergeShards&);
    const char* message;
  };
  const Case cases[] = {
      {"missing", [](MergeShards& t) { fs::remove(t.dir / "summary-2-of-3.csv"); },
       "shards missing: summary-2-of-3.csv"},
      {"a stray shard of a huge split",
       [](MergeShards& t) {
         for (const auto& entry : fs::directory_iterator(t.dir.path())) fs::remove(entry.path());
         // A lone shard 7 of 10000000 leaves 9999999 shards missing. The message names the first
         // five and counts the other 9999994, so it stays short.
         t.write_shard(stamp_of(7, 10000000));
       },
       "shards missing: summary-1-of-10000000.csv, summary-2-of-10000000.csv, "
       "summary-3-of-10000000.csv, summary-4-of-10000000.csv, summary-5-of-10000000.csv and "
       "9999994 more"},
      {"duplicate",
       [](MergeShards& t) {
         // Copying shard 1 over shard 2's file leaves two files whose stamps both say 1 of 3.
         fs::copy_file(t.dir / "summary-1-of-3.csv", t.dir / "summary-2-of-3.csv",
                       fs::copy_options::overwrite_existing);
       },
       "shard 1 of 3 is there twice: summary-1-of-3.csv and summary-2-of-3.csv"},
      {"foreign list",
       [](MergeShards& t) {
         batch::ShardStamp other = stamp_of(3, 3);
         other.reactions_sha256 = std::string(64, 'c');
         t.write_shard(other);
       },
       "summary-3-of-3.csv belongs to another batch than summary-1-of-3.csv"},
      {"foreign table",
       [](MergeShards& t) {
         batch::ShardStamp other = stamp_of(2, 3);
         other.table_sha256 = std::string(64, 'c');
         t.write_shard(other);
       },
       "summary-2-of-3.csv belongs to another batch than summary-1-of-3.csv"},
      {"another split", [](MergeShards& t) { t.write_shard(stamp_of(1, 4)); },
       "summary-1-of-4.csv belongs to another batch than summary-1-of-3.csv"},
      {"interrupted",
       [](MergeShards& t) {
         const std::string text = shard_text(stamp_of(2, 3));
         write_file(t.dir / "summary-2-of-3.csv", text.substr(0, text.rfind("9,16O_208Pb_2")));
       },
       "summary-2-of-3.csv holds 1 of its 2 rows (an interrupted shard: run it again with "
       "--resume)"},
      {"cut short",
       [](MergeShards& t) {
         const std::string text = shard_text(stamp_of(2, 3));
         // Dropping the last byte leaves the final record without its line end.
         write_file(t.dir / "summary-2-of-3.csv", text.substr(0, text.size() - 1));
       },
       "summary-2-of-3.csv ends in the middle of a record (cut short?)"},
      {"not a shard",
       [](MergeShards& t) { write_file(t.dir / "summary-3-of-3.csv", records({header})); },
       "summary-3-of-3.csv is not a shard summary"},
      {"other --energies: E* against Elab",
       [](MergeShards& t) {
         for (unsigned k = 1; k <= 3; ++k) {
           batch::ShardStamp given = stamp_of(k, 3);
           // Shard 2 is given Elab=240 and the others E*=35; each shard is checked against shard
           // 1.
           given.options = {{"--energies", k == 2 ? "Elab=240" : "E*=35"}};
           t.write_shard(given);
         }
       },
       "summary-2-of-3.csv was computed with other options than summary-1-of-3.csv "
       "(--energies 'Elab=240' in summary-2-of-3.csv, 'E*=35' in summary-1-of-3.csv): their "
       "rows would not be one batch's. Run the shards again with the same options."},
      {"--energies against none",
       [](MergeShards& t) {
         // Only shard 3 is given options; shards 1 and 2 were given none.
         batch::ShardStamp given = stamp_of(3, 3);
         given.options = {{"--energies", "E*=35"}};
         t.write_shard(given);
       },
       "summary-3-of-3.csv was computed with other options than summary-1-of-3.csv "
       "(--energies 'E*=35' in summary-3-of-3.csv, none in summary-1-of-3.csv)"},
      {"another band level under the same columns",
       [](MergeShards& t) {
         for (unsigned k = 1; k <= 3; ++k) {
           batch::ShardStamp given = stamp_of(k, 3);
           // All shards share the same --at, and so the same columns, but shards 2 and 3 have
           // another --band; the message names shard 2.
           given.options = {{"--at", "E*=35"}, {"--band", k == 1 ? "0.5" : "0.95"}};
           t.write_shard(given);
         }
       },
       "summary-2-of-3.csv was computed with other options than summary-1-of-3.csv (--band "
       "'0.95' in summary-2-of-3.csv, '0.5' in summary-1-of-3.csv)"},
      {"other --at columns",
       [](MergeShards& t) {
         std::string text = shard_text(stamp_of(3, 3));
         // Only shard 3's header changes while every stamp still agrees, so the refusal must come
         // from comparing headers.
         text.replace(text.find(header), header.size(), at_header);
         write_file(t.dir / "summary-3-of-3.csv", text);
       },
       "summary-3-of-3.csv has another header than summary-1-of-3.csv"},
      {"an earlier version's header",
       [](MergeShards& t) {
         const std::string earlier =
             "line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,E*,energies,warnings";
         std::string text = shard_text(stamp_of(3, 3));
         // A header with other column names is refused, and the message spells out the header
         // expected in full.
         text.replace(text.find(header), header.size(), earlier);
         write_file(t.dir / "summary-3-of-3.csv", text);
       },
       "summary-3-of-3.csv does not have the summary header of this version of capture "
       "(line,reaction,end,A1,Z1,A2,Z2,B0,RB0,Vpocket,Bcap,RB,Bm,hw,hw0,W1,Qvalue,Estar,mu,"
       "energies,warnings): a shard of an earlier version; run its batch again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    write_shards(3);
    c.spoil(*this);
    const std::string message = failure();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_LT(message.size(), 1000u) << "an outsized message";
  }
  for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
  // With the directory emptied there are no shard summaries at all, and the refusal must say so.
  EXPECT_NE(failure().find("no shard summaries (summary-K-of-N.csv) in"), std::string::npos);
}

}  // namespace
