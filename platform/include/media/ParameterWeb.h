// The parameter web of a media node and its groups and parameters: media kit classes the
// library names in its traces; they have no state yet.
#ifndef _PARAMETERWEB_H
#define _PARAMETERWEB_H

class BParameterWeb {
public:
    BParameterWeb() {}
    virtual ~BParameterWeb() {}
};

class BParameterGroup {
public:
    BParameterGroup() {}
    virtual ~BParameterGroup() {}
};

class BParameter {
public:
    BParameter() {}
    virtual ~BParameter() {}
};

class BContinuousParameter {
public:
    BContinuousParameter() {}
    virtual ~BContinuousParameter() {}
};

class BDiscreteParameter {
public:
    BDiscreteParameter() {}
    virtual ~BDiscreteParameter() {}
};

class BNullParameter {
public:
    BNullParameter() {}
    virtual ~BNullParameter() {}
};

#endif  // _PARAMETERWEB_H
