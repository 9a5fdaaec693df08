import { ActionIcon } from '@mantine/core';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

/** An info icon whose multi-line tooltip (and accessible name) is `text`. */
export function InfoTip({ text, disabled = false }: { readonly text: string; readonly disabled?: boolean }) {
  return (
    <ActionIcon
      {...tooltipProps(text)}
      variant="subtle"
      color="gray"
      size="sm"
      aria-label={text}
      className="settingsInfo"
      data-disabled-look={disabled || undefined}
    >
      <Icon codePoint={GLYPHS.info} size="sm" />
    </ActionIcon>
  );
}
