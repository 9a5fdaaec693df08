// The notice of a start after an exit that kept notes' text outside the database (the disk had
// refused it when the desktop ended the program): the folder that holds the files, to copy or to
// open. It stays until the user closes it; then the host forgets the folder's mark, and the files
// stay where they are.

import { Button, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { PlatformAdapter } from '../../platform/adapter';
import { dismissUnsavedNotesNotice, unsavedNotesNotice } from '../../platform/commands';
import { CommandBlock } from '../../platform/notifications';

/** Drawn in the page's language of the moment, as the body is. */
function NoticeTitle() {
  const { t } = useTranslation();
  return <>{t('unsavedNotes.title')}</>;
}

function NoticeBody({ folder, openFolder }: { folder: string; openFolder: () => Promise<void> }) {
  const { t } = useTranslation();
  const [failed, setFailed] = useState(false);
  const open = () => {
    setFailed(false);
    openFolder().catch((err: unknown) => {
      console.error('[unsaved notes] opening the folder failed', err);
      setFailed(true);
    });
  };
  return (
    <Stack gap={6} align="stretch" data-unsaved-notes-notice="">
      <Text size="sm">{t('unsavedNotes.message')}</Text>
      <CommandBlock command={folder} />
      <Button size="xs" variant="light" style={{ alignSelf: 'flex-start' }} onClick={open} data-unsaved-notes-open="">
        {t('unsavedNotes.openFolder')}
      </Button>
      {failed && (
        <Text size="sm" c="red">
          {t('unsavedNotes.openFailed')}
        </Text>
      )}
    </Stack>
  );
}

/** Asks the host for folders holding texts the user has not been told of; one notice each. */
export async function showUnsavedNotesNotice(adapter: Pick<PlatformAdapter, 'openFolder'>): Promise<void> {
  let folders: readonly string[];
  try {
    ({ folders } = await unsavedNotesNotice());
  } catch (err) {
    console.error('[unsaved notes] reading the notice failed', err);
    return;
  }
  for (const folder of folders) {
    notifications.show({
      id: `unsaved-notes-${folder}`,
      color: 'yellow',
      autoClose: false,
      title: <NoticeTitle />,
      message: <NoticeBody folder={folder} openFolder={() => adapter.openFolder(folder)} />,
      onClose: () => {
        dismissUnsavedNotesNotice(folder).catch((err: unknown) => console.error('[unsaved notes] dismissing the notice failed', err));
      },
    });
  }
}
