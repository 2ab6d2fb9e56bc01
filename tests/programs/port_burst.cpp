// A team that writes one burst into a port: THREADS threads write EACH messages each (of 100 to
// 300 bytes, code 'ring', starting with the int32 pair {thread, index}) as fast as they can,
// never waiting for room.
//   port_burst PORT THREADS EACH
// It prints "team=T refused=R": its team id and how many of its writes did not deliver.
#include <OS.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: port_burst PORT THREADS EACH\n");
        return 2;
    }
    port_id port = static_cast<port_id>(atoi(argv[1]));
    int threads = atoi(argv[2]);
    int each = atoi(argv[3]);
    std::atomic<long> refused{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; t++) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < each; i++) {
                std::string bytes(100 + (i % 5) * 50, 'b');
                int32 stamp[2] = {t, i};
                memcpy(&bytes[0], stamp, sizeof(stamp));
                if (write_port_etc(port, 'ring', bytes.data(), bytes.size(), B_TIMEOUT, 1) !=
                    B_OK) {
                    refused++;
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    printf("team=%d refused=%ld\n", static_cast<int>(getpid()), refused.load());
    return 0;
}
