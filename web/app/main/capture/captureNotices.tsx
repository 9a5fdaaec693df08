// The notifications of the capture start on the main page, drawn with the notification system.

import { notifications } from '@mantine/notifications';
import { captureSavedContent, type CaptureNotices } from '../../../feature/capture-start';
import { i18n } from '../../../locales';
import { messageOf, showFailureNotification } from '../../../platform/notifications';
import { CaptureSavedBody } from './CaptureSavedBody';
import { PermissionGrantedBody } from './PermissionGrantedBody';

const hide = (id: string | undefined) => {
  if (id !== undefined) notifications.hide(id);
};

let nextId = 0;
const newId = (what: string) => `capture-${what}-${++nextId}`;

export const captureNotices: CaptureNotices = {
  sectionOff(reason) {
    notifications.show({
      color: 'gray',
      title: i18n.t('capture.sectionOffTitle'),
      message: i18n.t(reason === 'capture' ? 'capture.sectionOffMessage' : 'drawings.sectionOffOpenMessage'),
    });
  },

  failure(content) {
    showFailureNotification({
      title: content.title,
      message: content.message,
      detail: content.detail,
      autoClose: content.autoClose,
    });
  },

  ask(notice, onAllow) {
    const copyExtra = [notice.copyExtra, notice.command].filter((part) => part !== undefined && part !== '').join('\n');
    return showFailureNotification({
      title: notice.title,
      message: notice.message,
      copyExtra: copyExtra === '' ? undefined : copyExtra,
      action: { label: i18n.t('capture.permissionAllowAction'), onClick: onAllow },
      autoClose: false,
    });
  },

  granted(id, startCapture) {
    hide(id);
    const own = newId('granted');
    notifications.show({
      id: own,
      color: 'green',
      title: i18n.t('capture.permissionGrantedTitle'),
      message: (
        <PermissionGrantedBody
          onCapture={() => {
            notifications.hide(own);
            startCapture();
          }}
        />
      ),
    });
  },

  deniedByUser(id) {
    hide(id);
    notifications.show({
      color: 'yellow',
      title: i18n.t('capture.permissionDeniedTitle'),
      message: i18n.t('capture.permissionDeniedMessage'),
    });
  },

  noDialog(id, notice) {
    hide(id);
    showFailureNotification({
      title: i18n.t('capture.permissionNoDialogTitle'),
      message: i18n.t('capture.permissionNoDialogMessage'),
      copyExtra: notice.copyExtra,
      commandBlock: notice.command !== undefined ? { hint: i18n.t('capture.permissionNoDialogHint'), command: notice.command } : undefined,
      autoClose: false,
    });
  },

  requestFailed(id, error) {
    hide(id);
    showFailureNotification({ title: i18n.t('capture.failedTitle'), message: messageOf(error) });
  },

  captureSaved({ path, drawingId, clipboardCopied, exportFailed, onOpen }) {
    const { color, text } = captureSavedContent({ path, clipboardCopied, exportFailed });
    notifications.show({
      color,
      title: i18n.t('capture.savedTitle'),
      message: <CaptureSavedBody text={text} onOpen={() => onOpen(drawingId)} />,
    });
  },
};
