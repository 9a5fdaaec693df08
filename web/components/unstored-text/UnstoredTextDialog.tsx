// The question before a close would drop texts that are not stored: it names the notes and why
// their text is not stored, and offers to keep them open (the choice it opens on), to copy the
// text, or to close and lose it. Closing it any other way than by a button keeps them open.

import { Button, getDefaultZIndex, List, Modal, Stack, Text } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';
import type { UnstoredNote, UnstoredQuestion } from '../../stores/notes-store';
import { ModalActionRow } from '../selection/ModalActionRow';

export interface UnstoredTextDialogProps {
  readonly question: UnstoredQuestion | null;
  readonly onAnswer: (questionId: number, answer: 'keep' | 'discard') => void;
  /** The texts of the notes asked about, as they wait to be written. */
  readonly textsOf: (ids: readonly string[]) => readonly string[];
  /** Writes the text to the clipboard; rejects when it could not. */
  readonly writeClipboard?: (text: string) => Promise<void>;
}

const COPIED_FOR_MS = 2000;

const REASON_KEYS: Readonly<Record<UnstoredNote['reason'], string>> = {
  diskRefused: 'unstoredClose.reasonDiskRefused',
  notWritable: 'unstoredClose.reasonNotWritable',
  damaged: 'unstoredClose.reasonDamaged',
  other: 'unstoredClose.reasonOther',
};

type CopyState = 'idle' | 'copied' | 'failed';

const defaultWriteClipboard = (text: string) => navigator.clipboard.writeText(text);

export function UnstoredTextDialog({ question, onAnswer, textsOf, writeClipboard = defaultWriteClipboard }: UnstoredTextDialogProps) {
  const { t } = useTranslation();
  const [copy, setCopy] = useState<CopyState>('idle');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const questionId = question?.id ?? null;

  useEffect(() => {
    setCopy('idle');
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
  }, [questionId]);

  const answer = (value: 'keep' | 'discard') => {
    if (question !== null) onAnswer(question.id, value);
  };

  const copyText = async () => {
    if (question === null) return;
    try {
      await writeClipboard(textsOf(question.notes.map((note) => note.id)).join('\n\n'));
    } catch (err) {
      console.error('[unstored] copying the text failed', err);
      setCopy('failed');
      return;
    }
    setCopy('copied');
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      setCopy('idle');
    }, COPIED_FOR_MS);
  };

  const notes = question?.notes ?? [];
  const reason = notes[0]?.reason ?? 'other';
  const detail = notes.find((note) => note.detail !== '')?.detail ?? '';
  const bodyKey = question?.kind === 'panel' ? 'unstoredClose.panelBody' : 'unstoredClose.windowBody';

  return (
    <Modal
      opened={question !== null}
      onClose={() => answer('keep')}
      title={t('unstoredClose.title')}
      size="lg"
      centered
      zIndex={getDefaultZIndex('modal') + 2}
    >
      {question !== null && (
        <Stack gap="xs" data-unstored-question={question.kind}>
          <Text size="sm">{t(bodyKey, { count: notes.length, reason: t(REASON_KEYS[reason]) })}</Text>
          <List size="sm" data-unstored-notes="">
            {notes.map((note) => (
              <List.Item key={note.id} data-unstored-note={note.id}>
                {note.title === '' ? t('unstoredClose.untitled') : note.title}
              </List.Item>
            ))}
          </List>
          <Text size="sm" c="dimmed">
            {t('unstoredClose.keepTrying')}
          </Text>
          {detail !== '' && (
            <Text size="xs" c="dimmed" ff="monospace" style={{ overflowWrap: 'anywhere' }} data-unstored-detail="">
              {t('unstoredClose.detail', { detail })}
            </Text>
          )}
          {copy === 'failed' && (
            <Text size="sm" c="red" role="alert" data-unstored-copy-failed="">
              {t('unstoredClose.copyFailed')}
            </Text>
          )}
          <ModalActionRow
            cancel={
              <Button variant="subtle" color="gray" data-unstored-answer="keep" onClick={() => answer('keep')} {...CONFIRM_CANCEL_PROPS}>
                {t('unstoredClose.keep')}
              </Button>
            }
          >
            <Button variant="default" data-unstored-answer="copy" onClick={() => void copyText()}>
              {copy === 'copied' ? t('unstoredClose.copied') : t('unstoredClose.copy')}
            </Button>
            <Button color="red" variant="filled" data-unstored-answer="discard" onClick={() => answer('discard')}>
              {t('unstoredClose.discard')}
            </Button>
          </ModalActionRow>
        </Stack>
      )}
    </Modal>
  );
}
