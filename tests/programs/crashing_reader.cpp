// A viewer that crashes: it makes a port (with its ring), prints the port's id and kills
// itself without deleting the port, so that the ring's object stays behind. It runs in the
// namespace of the test that starts it.
#include <OS.h>
#include <signal.h>
#include <stdio.h>

int main() {
    port_id port = create_port(10, "crashing reader");
    printf("%d\n", static_cast<int>(port));
    fflush(stdout);
    raise(SIGKILL);
    return 1;
}
