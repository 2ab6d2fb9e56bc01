// Images: the executable and the libraries loaded into a team.
#ifndef _IMAGE_H
#define _IMAGE_H

#include <ImageTypes.h>
#include <SupportDefs.h>

typedef int32 image_id;

typedef struct image_info {
    image_id id;
    int32 type;
    int32 sequence;
    int32 init_order;
    void* init_routine;
    void* term_routine;
    dev_t device;
    ino_t node;
    char name[1024];
    void* text;
    void* data;
    int32 text_size;
    int32 data_size;
} image_info;

#endif  // _IMAGE_H
