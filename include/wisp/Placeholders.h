// The placeholder inspectors: for these types the dump is the header line and
// "not coded in this release!" (or the NULL line), and their object traces use them.
#ifndef WISP_PLACEHOLDERS_H
#define WISP_PLACEHOLDERS_H

#include <Alert.h>
#include <Autolock.h>
#include <BitmapStream.h>
#include <Buffer.h>
#include <BufferConsumer.h>
#include <BufferGroup.h>
#include <BufferIO.h>
#include <BufferProducer.h>
#include <ChannelControl.h>
#include <ChannelSlider.h>
#include <Controllable.h>
#include <DirectWindow.h>
#include <FileGameSound.h>
#include <FileInterface.h>
#include <GLView.h>
#include <GameSound.h>
#include <Input.h>
#include <Joystick.h>
#include <List.h>
#include <Locker.h>
#include <MediaAddOn.h>
#include <MediaDecoder.h>
#include <MediaDefs.h>
#include <MediaEncoder.h>
#include <MediaEventLooper.h>
#include <MediaFile.h>
#include <MediaFiles.h>
#include <MediaFormats.h>
#include <MediaNode.h>
#include <MediaRoster.h>
#include <MediaTheme.h>
#include <MediaTrack.h>
#include <Midi.h>
#include <MidiPort.h>
#include <MidiStore.h>
#include <MidiSynth.h>
#include <MidiSynthFile.h>
#include <MidiText.h>
#include <MultiChannelControl.h>
#include <OptionControl.h>
#include <OptionPopUp.h>
#include <ParameterWeb.h>
#include <Picture.h>
#include <PrintJob.h>
#include <PushGameSound.h>
#include <Query.h>
#include <ResourceStrings.h>
#include <Resources.h>
#include <Samples.h>
#include <SeparatorItem.h>
#include <SerialPort.h>
#include <Shape.h>
#include <SimpleGameSound.h>
#include <Sound.h>
#include <SoundFile.h>
#include <SoundPlayer.h>
#include <StopWatch.h>
#include <StreamingGameSound.h>
#include <String.h>
#include <StringItem.h>
#include <SymLink.h>
#include <Synth.h>
#include <TimeCode.h>
#include <TimeSource.h>
#include <TimedEventQueue.h>
#include <Translator.h>
#include <TranslatorFormats.h>
#include <TranslatorRoster.h>
#include <UnicodeBlockObjects.h>
#include <VolumeRoster.h>
#include <wisp/TraceObject.h>

// X(type, inspector), by kit; each kit's source expands its own list.
#define WISP_GAME_KIT_PLACEHOLDERS(X)                              \
    X(BStreamingGameSound, Inspect_BStreamingGameSound)            \
    X(BSimpleGameSound, Inspect_BSimpleGameSound)                  \
    X(BPushGameSound, Inspect_BPushGameSound)                      \
    X(BFileGameSound, Inspect_BFileGameSound)                      \
    X(BDirectWindow, Inspect_BDirectWindow)                        \
    X(BGameSound, Inspect_BGameSound)

// X is the name of a two-argument macro that the expanding code passes in; until then the list
// produces nothing. Rows follow one another without commas or semicolons, so X has to end its own
// declarations or definitions. A row added at the end needs a backslash on the row before it, or
// the list stops there.
#define WISP_DEVICE_KIT_PLACEHOLDERS(X)                            \
    X(BSerialPort, Inspect_BSerialPort)                            \
    X(BJoystick, Inspect_BJoystick)

// The first argument of a row must be the type's exact spelling in the API, lower case included,
// as for unicode_block, because it is used as a C++ type. The second is only an identifier for the
// function to declare. A derived class and its base, such as BOptionPopUp and BOptionControl, have
// separate rows and so separate inspectors.
#define WISP_INTERFACE_KIT_PLACEHOLDERS(X)                         \
    X(BPrintJob, Inspect_BPrintJob)                                \
    X(BPicture, Inspect_BPicture)                                  \
    X(BOptionPopUp, Inspect_BOptionPopUp)                          \
    X(BOptionControl, Inspect_BOptionControl)                      \
    X(BSeparatorItem, Inspect_BSeparatorItem)                      \
    X(BStringItem, Inspect_BStringItem)                            \
    X(BInputDevice, Inspect_BInputDevice)                          \
    X(unicode_block, Inspect_unicode_block)                        \
    X(BChannelSlider, Inspect_BChannelSlider)                      \
    X(BChannelControl, Inspect_BChannelControl)                    \
    X(BAlert, Inspect_BAlert)                                      \
    X(BShape, Inspect_BShape)

// media_node and BMediaNode are two unrelated types, a struct and a class, and need a row each: a
// pointer to one does not convert to a pointer to the other. The same spelling difference keeps
// Inspect_media_node and Inspect_BMediaNode apart.
#define WISP_MEDIA_KIT_PLACEHOLDERS(X)                             \
    X(BMediaEncoder, Inspect_BMediaEncoder)                        \
    X(BMultiChannelControl, Inspect_BMultiChannelControl)          \
    X(BBuffer, Inspect_BBuffer)                                    \
    X(BSmallBuffer, Inspect_BSmallBuffer)                          \
    X(BBufferConsumer, Inspect_BBufferConsumer)                    \
    X(BBufferGroup, Inspect_BBufferGroup)                          \
    X(BBufferProducer, Inspect_BBufferProducer)                    \
    X(BParameterWeb, Inspect_BParameterWeb)                        \
    X(BParameterGroup, Inspect_BParameterGroup)                    \
    X(BParameter, Inspect_BParameter)                              \
    X(BContinuousParameter, Inspect_BContinuousParameter)          \
    X(BDiscreteParameter, Inspect_BDiscreteParameter)              \
    X(BNullParameter, Inspect_BNullParameter)                      \
    X(BControllable, Inspect_BControllable)                        \
    X(BMediaTheme, Inspect_BMediaTheme)                            \
    X(BMediaAddOn, Inspect_BMediaAddOn)                            \
    X(BMediaDecoder, Inspect_BMediaDecoder)                        \
    X(BMediaEventLooper, Inspect_BMediaEventLooper)                \
    X(BMediaFile, Inspect_BMediaFile)                              \
    X(BMediaFiles, Inspect_BMediaFiles)                            \
    X(media_node, Inspect_media_node)                              \
    X(BMediaNode, Inspect_BMediaNode)                              \
    X(BMediaRoster, Inspect_BMediaRoster)                          \
    X(BMediaTrack, Inspect_BMediaTrack)                            \
    X(BMediaFormats, Inspect_BMediaFormats)                        \
    X(BSound, Inspect_BSound)                                      \
    X(BSoundFile, Inspect_BSoundFile)                              \
    X(BSoundPlayer, Inspect_BSoundPlayer)                          \
    X(BTimeCode, Inspect_BTimeCode)                                \
    X(BTimedEventQueue, Inspect_BTimedEventQueue)                  \
    X(BTimeSource, Inspect_BTimeSource)                            \
    X(BFileInterface, Inspect_BFileInterface)

// BMidiSynthFile derives from BMidiSynth, which derives from BMidi. Each still has its own row, so
// the declarations name the exact pointer type and none depends on a conversion to the base class.
#define WISP_MIDI_KIT_PLACEHOLDERS(X)                              \
    X(BMidi, Inspect_BMidi)                                        \
    X(BMidiPort, Inspect_BMidiPort)                                \
    X(BMidiStore, Inspect_BMidiStore)                              \
    X(BMidiSynth, Inspect_BMidiSynth)                              \
    X(BMidiSynthFile, Inspect_BMidiSynthFile)                      \
    X(BMidiText, Inspect_BMidiText)                                \
    X(BSynth, Inspect_BSynth)                                      \
    X(BSamples, Inspect_BSamples)

// A single row still has the form of a list, so the combined list and a kit's source can expand it
// in the same way as the longer ones.
#define WISP_OPENGL_KIT_PLACEHOLDERS(X) X(BGLView, Inspect_BGLView)

// The order of rows has no effect on the declarations, since none refers to another. What a row
// does need is its type's header among the includes above, because the type name must be known
// where the list is expanded.
#define WISP_STORAGE_KIT_PLACEHOLDERS(X)                           \
    X(BVolumeRoster, Inspect_BVolumeRoster)                        \
    X(BSymLink, Inspect_BSymLink)                                  \
    X(BResources, Inspect_BResources)                              \
    X(BResourceStrings, Inspect_BResourceStrings)                  \
    X(BQuery, Inspect_BQuery)

// In the BString row the inspector takes two strings with different roles: out, a reference, is
// the dump being written, and object, a pointer, is the string being inspected.
#define WISP_SUPPORT_KIT_PLACEHOLDERS(X)                           \
    X(BStopWatch, Inspect_BStopWatch)                              \
    X(BLocker, Inspect_BLocker)                                    \
    X(BBufferIO, Inspect_BBufferIO)                                \
    X(BString, Inspect_BString)                                    \
    X(BList, Inspect_BList)                                        \
    X(BAutolock, Inspect_BAutolock)

// This list shows why a row spells out its inspector instead of letting the macro paste it from
// the type. Six rows carry an extra "Structs_": pasting "Inspect_" and TranslatorBitmap would give
// Inspect_TranslatorBitmap, while the declared name is Inspect_Structs_TranslatorBitmap.
#define WISP_TRANSLATION_KIT_PLACEHOLDERS(X)                                           \
    X(BTranslator, Inspect_BTranslator)                                                \
    X(TranslatorBitmap, Inspect_Structs_TranslatorBitmap)                              \
    X(TranslatorSound, Inspect_Structs_TranslatorSound)                                \
    X(TranslatorStyledTextRecordHeader, Inspect_Structs_TranslatorStyledTextRecordHeader) \
    X(TranslatorStyledTextStreamHeader, Inspect_Structs_TranslatorStyledTextStreamHeader) \
    X(TranslatorStyledTextTextHeader, Inspect_Structs_TranslatorStyledTextTextHeader)   \
    X(TranslatorStyledTextStyleHeader, Inspect_Structs_TranslatorStyledTextStyleHeader) \
    X(BTranslatorRoster, Inspect_BTranslatorRoster)                                    \
    X(BBitmapStream, Inspect_BBitmapStream)

// All 81.
#define WISP_PLACEHOLDER_TYPES(X)        \
    WISP_GAME_KIT_PLACEHOLDERS(X)        \
    WISP_DEVICE_KIT_PLACEHOLDERS(X)      \
    WISP_INTERFACE_KIT_PLACEHOLDERS(X)   \
    WISP_MEDIA_KIT_PLACEHOLDERS(X)       \
    WISP_MIDI_KIT_PLACEHOLDERS(X)        \
    WISP_OPENGL_KIT_PLACEHOLDERS(X)      \
    WISP_STORAGE_KIT_PLACEHOLDERS(X)     \
    WISP_SUPPORT_KIT_PLACEHOLDERS(X)     \
    WISP_TRANSLATION_KIT_PLACEHOLDERS(X)

// X(BJoystick, Inspect_BJoystick) becomes void Inspect_BJoystick(BString& out, BJoystick* object,
// long indent, const char* prefix); followed by WISP_DECLARE_TRACE_OBJECT(BJoystick*);. Rows give
// the bare type and the pointer is added here. The object is not const, so a const pointer does
// not convert to it. A definition with other parameter types would be a separate overload and
// leave this declaration undefined.
#define WISP_DECLARE_PLACEHOLDER(Type, Inspector)                                    \
    void Inspector(BString& out, Type* object, long indent, const char* prefix);     \
    WISP_DECLARE_TRACE_OBJECT(Type*);
// The macro's name travels through the combined list into each kit list and is applied row by row:
// 6 + 2 + 12 + 32 + 8 + 1 + 5 + 6 + 9 = 81 inspectors, each with its trace declaration. The kit
// lists must be defined before this point, because nested macros are looked up at expansion. No
// semicolon follows, as each row brings its own. Only the helper macro is undefined afterwards;
// the lists stay available for sources to expand with a macro of their own.
WISP_PLACEHOLDER_TYPES(WISP_DECLARE_PLACEHOLDER)
#undef WISP_DECLARE_PLACEHOLDER

#endif  // WISP_PLACEHOLDERS_H
