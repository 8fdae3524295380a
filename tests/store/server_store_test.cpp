// What only a server location has: other processes on the same tables,
// a server that goes away and comes back, logins and databases that fail.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "store/server_archive.h"
#include "tests/store/store_fixture.h"
#include "tests/support/faults.h"

namespace quarvel {
namespace {

using testing::EmptySmallRecord;
using testing::SmallRecord;

class ServerStore : public testing::StoreTest {
 protected:
  void SetUp() override {
    std::string why;
    uri_ = testing::TestServerLocation(why);
    if (uri_.empty()) FAIL() << why;
    location_ = uri_ + "#s" + std::to_string(::getpid()) + "_";
  }
  std::string uri_;
};

TEST_F(ServerStore, TwoProcessesWriting500RecordsEachLoseNoUpdate) {
  ASSERT_EQ(store_.VmxCreate(Archive("001bil"), 8, testing::kSmallLayout), status::kOk);
  EXPECT_EQ(testing::PutFromTwoProcesses(Archive("001bil"), 500), 0);
  EXPECT_EQ(ScanKeys(Open("001bil"), kPrimaryIndex).size(), 1000u);
}

TEST_F(ServerStore, ATransactionHoldsAnotherWritersSlotSearchUntilItCommits) {
  const ArchiveHandle mine = CreateSmall("dataz");
  ASSERT_EQ(store_.VmxBegin(mine), status::kOk);
  ASSERT_EQ(store_.VmxPut(mine, "001", SmallRecord("Alfa"), kPutStore), status::kOk);
  // Another process cannot begin its own until this one ends: it waits,
  // and with the lock held past its bound it is told the archive is locked.
  const int other = testing::InChildProcess([this] {
    RecordStore own;
    ArchiveHandle handle = 0;
    if (own.VmxOpen(Archive("dataz"), handle) != status::kOk) return 100;
    return static_cast<int>(own.VmxBegin(handle));
  });
  EXPECT_EQ(other, status::kLocked);
  ASSERT_EQ(store_.VmxCommit(mine), status::kOk);
}

TEST_F(ServerStore, LoginsDatabasesAndServersThatFailHaveTheirOwnStatus) {
  const std::string host = uri_.substr(uri_.find('?'));
  struct Case {
    std::string location;
    Status expected;
  };
  const Case cases[] = {
      {"postgresql://quarvel@/nessuna_base" + host, status::kServerDatabaseMissing},
      {"postgresql://utente_ignoto@/quarvel_test" + host, status::kServerLoginRefused},
      {"postgresql://quarvel@/quarvel_test?host=/nessuna/cartella&port=5",
       status::kServerUnreachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    std::string reason;
    EXPECT_EQ(CheckServerConnection(c.location, reason), c.expected);
    EXPECT_FALSE(reason.empty());
    ArchiveHandle handle = 0;
    EXPECT_EQ(store_.VmxOpen(c.location + "#dataz", handle), c.expected);
    EXPECT_EQ(store_.VmxCreate(c.location + "#dataz", 5, testing::kSmallLayout), c.expected);
  }
  std::string reason;
  EXPECT_EQ(CheckServerConnection(uri_, reason), status::kOk);
}

// A server of the test's own, so that stopping it disturbs no other test.
TEST_F(ServerStore, AServerStoppedMidRunGivesItsStatusAndTheNextOperationAfterARestartWorks) {
  const std::string script = std::string(QUARVEL_PG_TEST_SERVER);
  // Outside the test's own directory: the server may run as another user.
  const std::string dir = "/tmp/quarvel-pg-" + std::to_string(::getpid());
  ASSERT_EQ(std::system(
                ("bash " + script + " start " + dir + " > " + directory_.Prefix() + "uri").c_str()),
            0);
  std::string uri;
  std::getline(*std::make_unique<std::ifstream>(directory_.Prefix() + "uri"), uri);
  ASSERT_FALSE(uri.empty());
  const std::string archive = uri + "#dataz";
  ASSERT_EQ(store_.VmxCreate(archive, 5, testing::kSmallLayout), status::kOk);
  ArchiveHandle handle = 0;
  ASSERT_EQ(store_.VmxOpen(archive, handle), status::kOk);
  ASSERT_EQ(store_.VmxPut(handle, "001", SmallRecord("Alfa"), kPutStore), status::kOk);

  ASSERT_EQ(std::system(("bash " + script + " halt " + dir).c_str()), 0);
  EXPECT_EQ(store_.VmxPut(handle, "002", SmallRecord("Beta"), kPutStore),
            status::kServerUnreachable)
      << LastServerMessage();
  EXPECT_FALSE(LastServerMessage().empty());
  Record record = EmptySmallRecord();
  std::string secondary, primary;
  EXPECT_EQ(store_.VmxGet(handle, kPrimaryIndex, kReadByKey, "001", secondary, primary, record),
            status::kServerUnreachable);

  ASSERT_EQ(std::system(("bash " + script + " resume " + dir).c_str()), 0);
  EXPECT_EQ(store_.VmxPut(handle, "002", SmallRecord("Beta"), kPutStore), status::kOk);
  EXPECT_EQ(ScanKeys(handle, kPrimaryIndex), (std::vector<std::string>{"001", "002"}));
  std::system(("bash " + script + " stop " + dir).c_str());
}

}  // namespace
}  // namespace quarvel
