import { Group, Stack } from '@mantine/core';
import { useMediaQuery } from '@mantine/hooks';
import { Children, type ReactNode } from 'react';

/** Below this window width the buttons of a confirmation stack up. */
const STACKED_BUTTONS_BELOW_PX = 840;

export interface ModalActionRowProps {
  readonly cancel: ReactNode;
  /** The primary actions. */
  readonly children: ReactNode;
}

/**
 * The buttons of a confirmation: a right-aligned wrapping row with cancel first; on a narrow window
 * a column with the primary actions first (the last one on top) and cancel below.
 */
export function ModalActionRow({ cancel, children }: ModalActionRowProps) {
  // Read as the row first renders: a row that turned into a column after its first paint would put
  // new buttons in place of the old, and the focus the dialog gave its cancel button would be lost.
  const narrow = useMediaQuery(`(max-width: ${STACKED_BUTTONS_BELOW_PX - 0.02}px)`, undefined, { getInitialValueInEffect: false });
  if (narrow) {
    return (
      <Stack gap="xs" mt="md" data-modal-action-row="stacked">
        {[...Children.toArray(children)].reverse()}
        {cancel}
      </Stack>
    );
  }
  return (
    <Group justify="flex-end" wrap="wrap" gap="sm" mt="md" data-modal-action-row="row">
      {cancel}
      {children}
    </Group>
  );
}
