// The office's server under connections that press on its limits: more connections than
// descriptors, and programs that each leave a large frame unfinished. In-process, over real
// sockets.
#include "office/host/server.h"
#include "office/remote/runtime_folder.h"
#include "office/remote/socket.h"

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
    remote::Fd connect() { return remote::connectTo(remote::socketPath(folder_)); }
    // Serves until nothing more comes for a while.
    void serveAll()
    {
        for (int quiet = 0, round = 0; quiet < 5 && round < 500; ++round) {
            const auto before = std::chrono::steady_clock::now();
            server_->serveOnce(20ms);
            quiet = std::chrono::steady_clock::now() - before >= 15ms ? quiet + 1 : 0;
        }
    }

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

TEST_F(ServerTest, UnfinishedFramesTogetherStayWithinTheirBound)
{
    server_->boundUnfinishedFrames(1u << 20);
    // Three programs each announce a frame of 600 KiB and send 500 KiB of it.
    constexpr std::uint32_t announced = 600u << 10;
    std::vector<remote::Fd> programs;
    std::vector<std::string> pending;
    for (int i = 0; i < 3; ++i) {
        programs.push_back(connect());
        std::string bytes(4 + (500u << 10), 'x');
        for (int k = 0; k < 4; ++k)
            bytes[static_cast<std::size_t>(k)] = static_cast<char>((announced >> (8 * k)) & 0xFF);
        pending.push_back(std::move(bytes));
    }
    std::vector<bool> closed(3, false);
    for (int round = 0; round < 200; ++round) {
        bool waiting = false;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (!closed[i] && !sendSome(programs[i].get(), pending[i])) closed[i] = true;
            waiting = waiting || (!closed[i] && !pending[i].empty());
        }
        server_->serveOnce(10ms);
        if (!waiting) break;
    }
    serveAll();
    EXPECT_EQ(server_->connections(), 2u) << "the connection holding most is closed";
    int seenClosed = 0;
    for (auto& p : programs) {
        char c;
        const ssize_t n = ::recv(p.get(), &c, 1, MSG_DONTWAIT);
        seenClosed += n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    EXPECT_EQ(seenClosed, 1);
}

} // namespace
