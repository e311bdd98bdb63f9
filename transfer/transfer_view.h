// A picture window as the transfer threads see it, and the TX command that
// every picture window and receive window shares.
//
// The windows of the program derive from TransferView (the receive window
// through CReceiveView) and fill in the window side; the command line does
// the same without windows. A worker thread gets the view's TransferJob and
// calls back into the view: those calls come from the worker thread and
// must not wait for the user-interface thread (post, don't block).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/thread.h"
#include "platform/types.h"
#include "transfer/picture_facts.h"

class CPicture;
class CChildFrame;
class CKORVA32Doc;

namespace korva {

class TransferView;

// What a view hands to the worker thread it starts.
struct TransferJob {
  CPicture* picture = nullptr;
  CKORVA32Doc* document = nullptr;  // carried for the windows; the core never uses it
  TransferView* view = nullptr;
  BYTE* pixels = nullptr;           // the picture's pixel block (transmission)
  std::string baseTitle;            // the document's title when the view was first shown
};

// How a child frame is brought to the front.
enum class ShowCommand {
  Plain,    // when line 15 of a new picture is stored, and on command 32807
  Default,  // when the next receive thread starts
};

class TransferView {
 public:
  TransferView() = default;
  TransferView(const TransferView&) = delete;
  TransferView& operator=(const TransferView&) = delete;
  // Waits for a thread started from this view. The windows destroy a view
  // only when its picture is not busy, and the threads touch neither the
  // view nor the picture after clearing the busy flag.
  virtual ~TransferView();

  // The view's transfer record. The window notes the base title in it when
  // the view is first shown; the rest is filled when a thread starts.
  TransferJob job;
  // The call sign has been stamped onto this view's picture.
  int callSignStamped = 0;
  // The view's display scale (client width x 1/340). The user-interface
  // thread writes it when the view is shown and whenever it is resized; the
  // transmit thread reads it for the progress mark.
  std::atomic<float> displayScale{0.0f};
  // Where the progress mark of line `line` begins: y = line x display scale.
  int ProgressMarkTop(int line) const { return static_cast<int>(static_cast<float>(line) * displayScale); }

  // The receive title: the picture's time stamp and, once an FSK ID after
  // it named one, its sender. The receive thread shows it at its end, the
  // program again when the sender is heard (sender_picture.h); both under
  // one lock, so that the title set last is the whole one.
  void ShowReceiveTitle(const PictureFacts& facts);
  void SetSender(const std::string& call);
  std::string Sender() const;

  // Command 32771 (TX): switches transmission on, stopping reception and
  // starting the transmit thread, or, while one runs, off again.
  virtual void OnSend();

  // --- The window side ---------------------------------------------------
  virtual CPicture& Picture() = 0;
  virtual CKORVA32Doc* Document() { return nullptr; }
  // The child frame around the view; null where there is none.
  virtual CChildFrame* Frame() = 0;
  // Sets the document's title. Called by the worker threads at their end.
  virtual void SetDocumentTitle(const std::string& title) = 0;
  // Picture line `line` (0 = top) has been stored into the frame; the view
  // repaints that row. Called by the receive thread.
  virtual void LineStored(int line) = 0;
  // Line `line` is being sent: the view draws the progress mark at the left
  // edge, 3 pixels high at y = line x display scale. Called by the transmit
  // thread.
  virtual void ProgressMark(int line) = 0;
  // Brings a child frame to the front. Called by the receive thread (line 15)
  // and on the user-interface thread (a receive start, command 32807).
  virtual void ActivateFrame(CChildFrame* frame, ShowCommand show) = 0;

  // Steps of the TX command that belong to the window; by default nothing.
  // Text entry in progress: clear its rectangle, invalidate, end it.
  virtual void EndTextEntry() {}
  // Both scroll positions to 0.
  virtual void ScrollToOrigin() {}
  // Stamps the station call sign onto the picture and ends text entry so
  // that it is written into the frame. Called once per picture, never for a
  // call sign beginning with "#".
  virtual void StampCallSign() {}
  virtual void UpdateAllViews() {}

 protected:
  // The first steps of the TX command in every view: toggles SendOn and,
  // switching off while the thread runs, purges so that it sees SendOn at 0.
  // True when a transmission is to begin.
  bool ToggleSend();
  // Stamps the call sign unless this picture already has it; marks it done.
  void StampCallSignOnce();
  // Fills the job (with the pixel block) and begins the transmit thread.
  void BeginTransmit();
  // Waits for the previous thread of this view, which has cleared its
  // running flag and is past its last step; then the job may be refilled.
  void JoinThread();
  // Begins `body` on the view's job.
  void BeginThread(unsigned (*body)(TransferJob* job), ThreadPriority priority);

 private:
  std::thread thread_;
  mutable std::mutex title_mutex_;
  PictureFacts title_facts_;  // stamp 0: no receive title shown yet
  std::string sender_;
};

}  // namespace korva
