// The message inspector's constant texts and line buffer. They are exported from the library,
// but declared here rather than in a public header: names as short as buf and sl would clash
// with an application's own globals.
#ifndef WISP_INSPECT_MESSAGE_BUFFERS_H
#define WISP_INSPECT_MESSAGE_BUFFERS_H

// The name column of a message dump is filled with blanks to sl (14) characters, taken from
// spaces.
extern const char* const spaces;
extern const long sl;
// The line buffer of a message dump: every row is formatted here, then appended at once. One
// per thread, so that dumps on different threads never share a line.
extern thread_local char buf[1224];

#endif  // WISP_INSPECT_MESSAGE_BUFFERS_H
