import { ActionIcon, Menu, Text } from '@mantine/core';
import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionEntry } from '../../../domain/selection';
import { Icon, tooltipProps } from '../../../platform/theme';
import { GLYPHS } from '../icons';
import { actionGlyph } from '../actionGlyphs';
import { useSelectionBarBusy } from './SelectionBar';

export interface BulkActionsMenuProps {
  readonly entries: readonly ActionEntry[];
  /** The whole bar is disabled (nothing selected). */
  readonly disabled: boolean;
  /** How many entries show as icon buttons; the rest go into the "Actions" menu. All inline when absent. */
  readonly inlineCount?: number;
}

/** The bulk actions: icon buttons with tooltips, the rest in a menu; a hint when nothing applies. */
export function BulkActionsMenu({ entries, disabled, inlineCount }: BulkActionsMenuProps) {
  const { t } = useTranslation();
  const busy = useSelectionBarBusy();
  if (entries.length === 0) {
    return (
      <Text size="sm" c="dimmed" lineClamp={1} className="bulkActionsHint" data-bulk-hint="">
        {t(disabled ? 'multiselect.emptySelectionHint' : 'multiselect.mixedStateHint')}
      </Text>
    );
  }
  const inline = inlineCount === undefined ? entries : entries.slice(0, inlineCount);
  const rest = inlineCount === undefined ? [] : entries.slice(inlineCount);
  return (
    <div className="bulkActions" data-bulk-actions="">
      {inline.map((entry) => {
        const label = t(entry.presentation.labelKey);
        return (
          <ActionIcon
            key={entry.id}
            {...tooltipProps(entry.handler.popupOpen === true ? null : label)}
            variant="subtle"
            size="lg"
            color={entry.presentation.destructive ? 'red' : 'gray'}
            aria-label={label}
            disabled={disabled || busy || entry.handler.disabled === true}
            onClick={(event) => entry.handler.run(event)}
            data-bulk-action={entry.id}
          >
            <Icon
              codePoint={actionGlyph(entry.id, entry.presentation.labelKey === 'actions.unarchive')}
              size="lg"
              filled={entry.presentation.filled}
            />
          </ActionIcon>
        );
      })}
      {rest.length > 0 && (
        <Menu position="bottom-end" width={240} withinPortal>
          <Menu.Target>
            <ActionIcon variant="subtle" size="lg" color="gray" aria-label={t('multiselect.actionsMenu')} disabled={disabled || busy}>
              <Icon codePoint={GLYPHS.moreHoriz} size="lg" />
            </ActionIcon>
          </Menu.Target>
          <Menu.Dropdown>
            {rest.map((entry, index) => (
              <Fragment key={entry.id}>
                {entry.dividerBefore && index > 0 && <Menu.Divider />}
                <Menu.Item
                  color={entry.presentation.destructive ? 'red' : undefined}
                  disabled={entry.handler.disabled === true}
                  leftSection={<Icon codePoint={actionGlyph(entry.id, entry.presentation.labelKey === 'actions.unarchive')} size="md" />}
                  onClick={(event) => entry.handler.run(event)}
                  data-bulk-action={entry.id}
                >
                  {t(entry.presentation.labelKey)}
                </Menu.Item>
              </Fragment>
            ))}
          </Menu.Dropdown>
        </Menu>
      )}
    </div>
  );
}
