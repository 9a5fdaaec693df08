import { Flex, Group } from '@mantine/core';
import { useMediaQuery } from '@mantine/hooks';
import type { ReactNode } from 'react';

/** Below this window width the buttons of a confirmation stack up. */
const STACKED_BUTTONS_BELOW_PX = 840;

export interface ModalActionRowProps {
  readonly cancel: ReactNode;
  /** The primary actions. */
  readonly children: ReactNode;
}

/**
 * The buttons of a confirmation: a right-aligned wrapping row with cancel first; on a narrow window
 * a column with the last primary action on top and cancel at the bottom. Tab goes the same way
 * in both: from cancel through the primary actions in their order (in the column, upwards), so the
 * first Tab from cancel never lands on the last action, the one that may cost the most.
 */
export function ModalActionRow({ cancel, children }: ModalActionRowProps) {
  // Read as the row first renders: a row that turned into a column after its first paint would put
  // new buttons in place of the old, and the focus the dialog gave its cancel button would be lost.
  const narrow = useMediaQuery(`(max-width: ${STACKED_BUTTONS_BELOW_PX - 0.02}px)`, undefined, { getInitialValueInEffect: false });
  if (narrow) {
    return (
      <Flex direction="column-reverse" gap="xs" mt="md" data-modal-action-row="stacked">
        {cancel}
        {children}
      </Flex>
    );
  }
  return (
    <Group justify="flex-end" wrap="wrap" gap="sm" mt="md" data-modal-action-row="row">
      {cancel}
      {children}
    </Group>
  );
}
