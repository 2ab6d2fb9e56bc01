// BGLView: a OpenGL kit class the library names in its traces; it has no state yet.
#ifndef _GLVIEW_H
#define _GLVIEW_H

class BGLView {
public:
    BGLView() {}
    virtual ~BGLView() {}
};

#endif  // _GLVIEW_H
