// BJoystick: a device kit class the library names in its traces; it has no state yet.
#ifndef _JOYSTICK_H
#define _JOYSTICK_H

class BJoystick {
public:
    BJoystick() {}
    virtual ~BJoystick() {}
};

#endif  // _JOYSTICK_H
