// The office's server under connections that press on its limits: more connections than
// descriptors, and programs that each leave a large frame unfinished. In-process, over real
// sockets.
#include "office/host/server.h"
#include "office/remote/runtime_folder.h"
#include "office/remote/socket.h"
#include "office/remote/wire.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace office;
using namespace std::chrono_literals;

class ServerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/wz-server-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        parent_ = tmpl;
        folder_ = parent_ + "/weizhou-office";
        server_ = std::make_unique<host::Server>(registry_, std::make_shared<host::DialogRouter>(), folder_);
    }
    void TearDown() override
    {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(parent_, ec);
    }

  public:
    remote::Fd connect() { return remote::connectTo(remote::socketPath(folder_)); }
    void serveOnce() { server_->serveOnce(10ms); }
    // Serves until nothing more comes for a while.
    void serveAll()
    {
        for (int quiet = 0, round = 0; quiet < 5 && round < 500; ++round) {
            const auto before = std::chrono::steady_clock::now();
            server_->serveOnce(20ms);
            quiet = std::chrono::steady_clock::now() - before >= 15ms ? quiet + 1 : 0;
        }
    }

  protected:
    std::string parent_, folder_;
    host::Registry registry_;
    std::unique_ptr<host::Server> server_;
};

// Takes every free descriptor but `spare`, and gives them back at the end.
class Descriptors
{
  public:
    explicit Descriptors(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::dup(0)) >= 0;)
            taken_.push_back(fd);
        for (int i = 0; i < spare && !taken_.empty(); ++i) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    ~Descriptors()
    {
        for (int fd : taken_)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

  private:
    rlimit saved_{};
    std::vector<int> taken_;
};

TEST_F(ServerTest, AConnectionBeyondTheDescriptorsWaitsUnwatchedUntilOneCloses)
{
#ifdef __SANITIZE_ADDRESS__
    // the sanitizers' runtime opens descriptors of its own to check memory, and takes the
    // exhausted table for damaged memory
    GTEST_SKIP() << "not with the sanitizers";
#endif
    std::optional<remote::Fd> first, second;
    {
        Descriptors room(3); // the first connection's two ends and the second's own
        first = connect();
        server_->serveOnce(100ms);
        ASSERT_EQ(server_->connections(), 1u);
        second = connect();
        ASSERT_TRUE(*second);
        server_->serveOnce(100ms); // no descriptor for it
        EXPECT_EQ(server_->connections(), 1u);
        EXPECT_EQ(server_->descriptors().size(), 1u) << "the listening socket is not watched meanwhile";
        first->reset();
        serveAll();
    }
    serveAll();
    EXPECT_EQ(server_->connections(), 1u) << "the waiting connection is taken once one closed";
    EXPECT_EQ(server_->descriptors().size(), 2u) << "and the listening socket is watched again";
}

TEST(DescriptorLimit, IsRaisedToTheHardLimit)
{
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_max, 64);
    ::setrlimit(RLIMIT_NOFILE, &low);
    host::raiseDescriptorLimit();
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(now.rlim_cur, saved.rlim_max);
}

// Sends what the socket takes now; false once the office closed the connection.
bool sendSome(int fd, std::string& pending)
{
    while (!pending.empty()) {
        const ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            pending.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

bool closedByServer(int fd)
{
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// The first `sent` bytes of a frame that announces `announced` bytes.
std::string unfinishedFrame(std::uint32_t announced, std::size_t sent)
{
    std::string bytes(4 + sent, 'x');
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<char>((announced >> (8 * k)) & 0xFF);
    return bytes;
}

// Sends all of `bytes`, served meanwhile, and serves what is left; false when the server closed
// the connection.
bool sendServed(ServerTest& t, int fd, std::string bytes)
{
    for (int round = 0; round < 500 && !bytes.empty(); ++round) {
        if (!sendSome(fd, bytes)) return false;
        t.serveOnce();
    }
    t.serveAll();
    return bytes.empty() && !closedByServer(fd);
}

// The connection holding most unfinished bytes is closed once all together pass the bound, not the
// one whose bytes came last.
TEST_F(ServerTest, UnfinishedFramesTogetherStayWithinTheirBound)
{
    server_->boundUnfinishedFrames(1u << 20);
    // Three programs announce frames of 600 KiB each and send 500, 300 and 400 KiB of them, one
    // after the other: the third passes the bound while the first holds most.
    constexpr std::uint32_t announced = 600u << 10;
    const std::size_t sent[] = {500u << 10, 300u << 10, 400u << 10};
    std::vector<remote::Fd> programs;
    for (std::size_t i = 0; i < 3; ++i) {
        programs.push_back(connect());
        ASSERT_TRUE(programs.back()) << i;
        sendServed(*this, programs.back().get(), unfinishedFrame(announced, sent[i]));
    }
    EXPECT_TRUE(closedByServer(programs[0].get())) << "the connection holding most is closed";
    EXPECT_FALSE(closedByServer(programs[1].get()));
    EXPECT_FALSE(closedByServer(programs[2].get())) << "the connection whose bytes came last stays";
    EXPECT_EQ(server_->connections(), 2u);
}

// A whole frame under 64 KiB is read and served though it takes the unfinished bytes past the
// bound, and though its connection holds more than any other: another connection goes instead.
TEST_F(ServerTest, ASmallFrameIsServedPastTheBound)
{
    server_->boundUnfinishedFrames(32u << 10);
    remote::Fd hog = connect();
    ASSERT_TRUE(sendServed(*this, hog.get(), unfinishedFrame(600u << 10, 20u << 10)));

    remote::Writer w;
    w.begin(remote::MessageType::Hello);
    w.u32(remote::kProtocolVersion);
    w.u32(0);
    w.end();
    w.begin(remote::MessageType::IsRunning);
    w.text(std::string(40u << 10, 'k')); // a kind nobody runs, 40 KiB long
    w.end();
    remote::Fd caller = connect();
    ASSERT_TRUE(caller);
    timeval timeout{5, 0};
    ::setsockopt(caller.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    EXPECT_TRUE(sendServed(*this, caller.get(), w.bytes())) << "the small frame's connection stays";
    for (const char* what : {"greeting", "call"}) {
        const auto frame = remote::readFrame(caller.get());
        ASSERT_TRUE(frame) << "no answer to the " << what;
    }
    EXPECT_TRUE(closedByServer(hog.get())) << "the unfinished frame's connection is closed instead";
    EXPECT_EQ(server_->connections(), 1u);
}

} // namespace
