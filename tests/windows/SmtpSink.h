/*
 * Runs a one-thread SMTP server on a loopback port that the kernel picks, and serves one
 * connection at a time until the object is destroyed. The constructor sets up the TLS context and
 * the listening socket, then starts run(). run() accepts each connection, hands it to serve(), and
 * appends the finished Session under lock_. serve() reads CRLF lines through Conn, which moves
 * from the plain socket to SSL after STARTTLS. The public flags are read by the server thread
 * without a lock, so set them before the client connects. sessions() blocks until no session is in
 * progress, and the destructor stops the thread through a pipe rather than a timeout.
 */
#pragma once
// A small SMTP server on 127.0.0.1 for the mail tests: STARTTLS with a test-made
// certificate, AUTH PLAIN/LOGIN, and answers that tests choose (refused login,
// refused sender or recipient). It keeps what it was told.
#include "../exchange/TestCertificates.h"
#include "testsupport.h"

#include <QByteArray>
#include <QByteArrayList>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class SmtpSink {
  public:
    // What the server answers.
    bool offerStartTls = true;
    // When set, AUTH is answered with 535 once the credentials have been read, and the session
    // goes on.
    bool refuseLogin = false;
    // When set, MAIL is answered with 550 and the client decides what follows.
    bool refuseMail = false;
    // When set, every RCPT is answered with 550.
    bool refuseRecipient = false;

    explicit SmtpSink(const testcerts::Identity& id) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, id.cert);
        SSL_CTX_use_PrivateKey(ctx_, id.key);
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for any free port, which getsockname then reads back.
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        // sin_port is in network byte order, so it is converted for port().
        port_ = ntohs(a.sin_port);
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        // The thread starts last, so every member run() reads is already set.
        thread_ = std::thread([this] { run(); });
    }
    ~SmtpSink() {
        // The server's waits end when told to, not after some time.
        stop_ = true;
        // A byte on the pipe wakes every poll in readable(), whether it waits in accept or in the
        // middle of a session. Without the byte, join would wait on a poll with no timeout, so a
        // failed write aborts.
        if (::write(wake_[1], "x", 1) != 1) std::abort();
        // Joined before the descriptors are closed, so the thread never polls a closed fd.
        thread_.join();
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }

    struct Session {
        QByteArrayList commands; // as received, without the line end
        QByteArray data;         // the message after DATA
        // Set only after the handshake that follows STARTTLS has succeeded.
        bool tls = false;
    };
    // The sessions so far, once the one in progress (the client may have gone
    // already) has ended, however long that takes (a hang aside: a failure).
    std::vector<Session> sessions() {
        std::unique_lock l(lock_);
        // The wait is on active_, so a connection the thread has not yet accepted does not count,
        // and the list is returned without it.
        if (!ended_.wait_for(l, testsupport::kHangBound, [this] { return active_ == 0; }))
            ADD_FAILURE() << testsupport::hangMessage("the mail session to end");
        // A copy taken under lock_.
        return sessions_;
    }

  private:
    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1}; // written to when the server is to stop
    std::atomic<bool> stop_{false};
    int active_ = 0; // sessions in progress, under lock_
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable ended_;
    // Appended only by the server thread, under lock_.
    std::vector<Session> sessions_;

    // Waits until `fd` can be read: false when the server is to stop.
    bool readable(int fd) const {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // EINTR restarts the poll, and any other error counts as a stop.
        while (::poll(p, 2, -1) < 0)
            if (errno != EINTR) return false;
        // The wake byte wins even when fd is readable too. It is never read, so once written,
        // every later call returns false.
        return !(p[1].revents & POLLIN);
    }

    // buffer holds the bytes read past the last line that was returned.
    struct Conn {
        const SmtpSink& sink;
        int fd;
        SSL* ssl = nullptr;
        QByteArray buffer;
        bool send(const QByteArray& line) {
            const QByteArray out = line + "\r\n";
            if (ssl) return SSL_write(ssl, out.constData(), int(out.size())) > 0;
            // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE, and a short send
            // counts as failure.
            return ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL) == out.size();
        }
        bool readLine(QByteArray& line) {
            for (;;) {
                // Lines end only at CRLF, so a bare LF stays inside the line.
                const qsizetype end = buffer.indexOf("\r\n");
                if (end >= 0) {
                    line = buffer.left(end);
                    buffer.remove(0, end + 2);
                    return true;
                }
                // Bytes OpenSSL has already decrypted do not show on the socket, so poll is
                // skipped while SSL_pending is nonzero.
                if (!ssl || SSL_pending(ssl) == 0)
                    if (!sink.readable(fd)) return false;
                char chunk[4096];
                const int n =
                    ssl ? SSL_read(ssl, chunk, sizeof chunk) : int(::recv(fd, chunk, sizeof chunk, 0));
                // A closed peer (0) or an error ends the session.
                if (n <= 0) return false;
                buffer.append(chunk, n);
            }
        }
    };

    void run() {
        // The next accept waits until serve() returns, so only one client is served at a time.
        while (!stop_ && readable(listen_)) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            // A failed accept goes back to polling.
            if (fd < 0) continue;
            {
                const std::lock_guard g(lock_);
                // Counted before serving, so sessions() waits for this one.
                ++active_;
            }
            Session s;
            serve(fd, s);
            const std::lock_guard g(lock_);
            // Stored only after serve() has closed the connection, so a Session is never seen
            // half-filled.
            sessions_.push_back(s);
            --active_;
            ended_.notify_all();
        }
    }

    // Replies to each line in turn. The loop ends on QUIT, on a failed handshake, or when readLine
    // fails because the client has gone or the server is stopping.
    void serve(int fd, Session& s) {
        Conn c{*this, fd};
        c.send("220 sink ESMTP");
        QByteArray line;
        bool inData = false;
        while (c.readLine(line)) {
            if (inData) {
                // A lone dot ends the message. The other lines are kept exactly as sent, dots
                // included.
                if (line == ".") {
                    inData = false;
                    c.send("250 queued");
                } else {
                    // Message lines go to data with their CRLF restored, and never to commands.
                    s.data += line + "\r\n";
                }
                continue;
            }
            // Every command line is logged, including an AUTH line that carries credentials
            // inline.
            s.commands << line;
            const QByteArray verb =
                line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
            if (verb == "EHLO" || verb == "HELO") {
                c.send("250-sink");
                // STARTTLS is offered only before TLS and only when offerStartTls is set, while
                // AUTH is offered only after TLS.
                if (!c.ssl && offerStartTls) c.send("250-STARTTLS");
                if (c.ssl) c.send("250-AUTH PLAIN LOGIN");
                c.send("250 8BITMIME");
            } else if (verb == "STARTTLS") {
                c.send("220 go ahead");
                c.ssl = SSL_new(ctx_);
                SSL_set_fd(c.ssl, fd);
                // A failed handshake ends the session, and tls stays false.
                if (SSL_accept(c.ssl) != 1) break;
                s.tls = true;
            } else if (verb == "AUTH") {
                if (line.toUpper().startsWith("AUTH LOGIN")) {
                    QByteArray ignored;
                    // Fewer than three words means "AUTH LOGIN" came alone, so the username is
                    // prompted for. With the username on the line, only the password is asked.
                    if (line.split(' ').size() < 3) {
                        c.send("334 VXNlcm5hbWU6");
                        if (!c.readLine(ignored)) break;
                        s.commands << ignored;
                    }
                    c.send("334 UGFzc3dvcmQ6");
                    if (!c.readLine(ignored)) break;
                    s.commands << ignored;
                } else if (line.split(' ').size() < 3) { // AUTH PLAIN, the credentials asked for
                    QByteArray credentials;
                    c.send("334 ");
                    if (!c.readLine(credentials)) break;
                    s.commands << credentials;
                }
                // No credentials are checked: the answer depends only on refuseLogin. AUTH PLAIN
                // with inline credentials, or any other mechanism, comes straight here.
                c.send(refuseLogin ? "535 5.7.8 authentication failed" : "235 2.7.0 ok");
            } else if (verb == "MAIL") {
                c.send(refuseMail ? "550 5.7.1 sender refused" : "250 ok");
            } else if (verb == "RCPT") {
                c.send(refuseRecipient ? "550 5.1.1 no such user" : "250 ok");
            } else if (verb == "DATA") {
                c.send("354 go on");
                inData = true;
            } else if (verb == "QUIT") {
                c.send("221 bye");
                break;
            } else {
                // Any other command, such as RSET or NOOP, gets 250.
                c.send("250 ok");
            }
        }
        // ssl is freed here because Conn has no destructor. SSL_shutdown runs before the socket
        // closes.
        if (c.ssl) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
        ::close(fd);
    }
};
