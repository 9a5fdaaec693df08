import { ActionIcon } from '@mantine/core';
import { Icon } from '../theme/Icon';
import { ICONS } from '../theme/icons';
import { useCopyToClipboard } from './useCopyToClipboard';
import { tooltipProps } from '../../platform/theme';

export interface CopyIconButtonProps {
  text: string;
  /** Tooltip and accessible name before a copy and after a copy. */
  label: string;
  copiedLabel: string;
  size?: 'xs' | 'sm';
}

/** A subtle icon button that copies `text`; green with a check mark for a while after a copy. */
export function CopyIconButton({ text, label, copiedLabel, size = 'sm' }: CopyIconButtonProps) {
  const { copied, copy } = useCopyToClipboard();
  const name = copied ? copiedLabel : label;
  return (
    <ActionIcon
      {...tooltipProps(name)}
      variant="subtle"
      size={size}
      color={copied ? 'green' : 'gray'}
      aria-label={name}
      onClick={() => void copy(text)}
    >
      <Icon codePoint={copied ? ICONS.check : ICONS.contentCopy} size="sm" />
    </ActionIcon>
  );
}
