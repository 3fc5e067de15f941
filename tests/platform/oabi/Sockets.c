/* Sockets through socketcall (102): 2.4 has no socket, bind, sendmsg...
 * of their own. A local stream pair and a datagram socket bound to a
 * path. */
#define _GNU_SOURCE
#include "Check.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(void) {
    int pair[2];
    CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
    CHECK(send(pair[0], "ping", 4, 0) == 4);
    char got[8] = {0};
    CHECK(recv(pair[1], got, sizeof got, 0) == 4 && memcmp(got, "ping", 4) == 0);
    int type = 0;
    socklen_t size = sizeof type;
    CHECK(getsockopt(pair[0], SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM);
    CHECK(shutdown(pair[0], SHUT_WR) == 0);
    CHECK(recv(pair[1], got, sizeof got, 0) == 0);
    close(pair[0]);
    close(pair[1]);

    char folder[] = "/tmp/oabi-sockets-XXXXXX";
    CHECK(mkdtemp(folder) != 0);
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    snprintf(address.sun_path, sizeof address.sun_path, "%s/socket", folder);
    int server = socket(AF_UNIX, SOCK_DGRAM, 0);
    CHECK(server >= 0);
    CHECK(bind(server, (struct sockaddr*)&address, sizeof address) == 0);
    int client = socket(AF_UNIX, SOCK_DGRAM, 0);
    CHECK(sendto(client, "pong", 4, 0, (struct sockaddr*)&address, sizeof address) == 4);
    struct iovec part = {got, sizeof got};
    struct msghdr message = {.msg_iov = &part, .msg_iovlen = 1};
    CHECK(recvmsg(server, &message, 0) == 4 && memcmp(got, "pong", 4) == 0);
    struct sockaddr_un bound;
    size = sizeof bound;
    CHECK(getsockname(server, (struct sockaddr*)&bound, &size) == 0 && strcmp(bound.sun_path, address.sun_path) == 0);
    /* accept4 is not in 2.4: accept stands in when no flag is asked. */
    CHECK(accept(server, 0, 0) == -1 && errno == EOPNOTSUPP);
    close(server);
    close(client);
    unlink(address.sun_path);
    rmdir(folder);
    return failures;
}
