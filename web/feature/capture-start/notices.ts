// The notifications of the capture start. They are drawn by the screens; this module only says
// which one shows when and with what.

import type { CaptureFailureContent, PermissionNotice } from './captureFailure';

type SectionOffReason = 'capture' | 'open';

export interface CaptureSavedNotice {
  readonly path: string | null;
  readonly drawingId: string;
  readonly clipboardCopied: boolean;
  readonly exportFailed: boolean;
  readonly onOpen: (drawingId: string) => void;
}

export interface CaptureNotices {
  /** Gray: the drawings section is off. */
  sectionOff(reason: SectionOffReason): void;
  /** Red failure notification of a capture that did not start. */
  failure(content: CaptureFailureContent): void;
  /** Red, open until closed, with the "allow" action; answers its id. */
  ask(notice: PermissionNotice, onAllow: () => Promise<void>): string;
  /** Hides `id`; green, with the action that starts a capture. */
  granted(id: string | undefined, startCapture: () => void): void;
  /** Hides `id` when given; yellow. */
  deniedByUser(id: string | undefined): void;
  /** Hides `id`; red, open until closed, with the notice's command to run. */
  noDialog(id: string | undefined, notice: PermissionNotice): void;
  /** Hides `id`; red, with the error's message. */
  requestFailed(id: string | undefined, error: unknown): void;
  /** Green without remarks, yellow with; the "open" action opens the drawing. */
  captureSaved(notice: CaptureSavedNotice): void;
}
