// What a failed capture tells the user: the kind of the host's error text (a portal refusal, a
// capture that did not reach a file, anything else) and the content of its notification.

import { i18n } from '../../locales';
import { messageOf } from '../../platform/notifications/copyText';

export type CaptureErrorKind = 'portalDenied' | 'localFailure' | 'other';

const PORTAL_DENIED = 'portal_permission_denied:';
const LOCAL_FAILURE = 'capture_local_failure:';

const FLATPAK_PERMISSION_COMMAND = 'flatpak permission-set screenshot screenshot com.kelpa.desktop yes';
const HOST_PERMISSION_COMMAND = 'flatpak permission-set screenshot screenshot "" yes';

export function classifyCaptureError(error: unknown): { kind: CaptureErrorKind; detail: string } {
  const text = messageOf(error);
  if (text.startsWith(PORTAL_DENIED)) return { kind: 'portalDenied', detail: text.slice(PORTAL_DENIED.length).trim() };
  if (text.startsWith(LOCAL_FAILURE)) return { kind: 'localFailure', detail: text.slice(LOCAL_FAILURE.length).trim() };
  return { kind: 'other', detail: text };
}

/** The content of the permission-needed notification. */
export interface PermissionNotice {
  readonly title: string;
  readonly message: string;
  readonly copyExtra: string | undefined;
  readonly command: string | undefined;
}

export function permissionNeededNotice(detail: string, { flatpak }: { flatpak: boolean }): PermissionNotice {
  return {
    title: i18n.t('capture.permissionNeededTitle'),
    message: i18n.t('capture.permissionNeededMessage'),
    copyExtra: detail === '' ? undefined : detail,
    command: flatpak ? FLATPAK_PERMISSION_COMMAND : HOST_PERMISSION_COMMAND,
  };
}

export interface CaptureFailureContent extends PermissionNotice {
  readonly kind: CaptureErrorKind;
  readonly detail: string;
  /** False: open until closed; undefined: the notification system's default time. */
  readonly autoClose: false | undefined;
}

export function describeCaptureFailure(error: unknown, { flatpak }: { flatpak: boolean }): CaptureFailureContent {
  const { kind, detail } = classifyCaptureError(error);
  if (kind === 'portalDenied') {
    return { kind, detail, autoClose: false, ...permissionNeededNotice(detail, { flatpak }) };
  }
  const message = kind === 'localFailure' ? i18n.t('capture.localFailureMessage', { reason: detail }) : detail;
  return { kind, detail, autoClose: undefined, title: i18n.t('capture.failedTitle'), message, copyExtra: undefined, command: undefined };
}
