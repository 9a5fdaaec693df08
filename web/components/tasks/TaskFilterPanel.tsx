import { Button, Chip, Group, Popover, Stack, Text, UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { anyTaskChip, type TaskPageChip, type TaskPageChips } from './taskPageChips';

export interface TaskFilterPanelProps {
  readonly chips: TaskPageChips;
  readonly onToggle: (chip: TaskPageChip) => void;
  readonly onReset: () => void;
  readonly opened: boolean;
  readonly onOpenedChange: (opened: boolean) => void;
}

const SHOW_CHIPS: readonly { readonly chip: TaskPageChip; readonly labelKey: string }[] = [
  { chip: 'includeDone', labelKey: 'search.chips.includeDone' },
  { chip: 'withNote', labelKey: 'tasks.chipWithNotes' },
  { chip: 'withoutNote', labelKey: 'tasks.chipWithoutNotes' },
];

/** The filter button of the Tasks page and its panel: "How to search" and "What to show", and Reset. */
export function TaskFilterPanel({ chips, onToggle, onReset, opened, onOpenedChange }: TaskFilterPanelProps) {
  const { t } = useTranslation();
  const active = anyTaskChip(chips);
  const label = t(opened ? 'search.collapsePanel' : 'search.expandPanel');
  return (
    <Popover opened={opened} onChange={onOpenedChange} position="bottom-end" width={300} shadow="md" withinPortal trapFocus={false}>
      <Popover.Target>
        <UnstyledButton
          {...tooltipProps(label)}
          className="orderMenuButton"
          aria-label={label}
          aria-expanded={opened}
          data-tinted={active || undefined}
          data-task-filter-button=""
          onClick={() => onOpenedChange(!opened)}
        >
          <Icon codePoint={GLYPHS.filters} size="md" />
        </UnstyledButton>
      </Popover.Target>

      <Popover.Dropdown data-task-filter-panel="">
        <Stack gap="sm">
          <Text size="xs" fw={600} c="dimmed" tt="uppercase">
            {t('search.chips.howToSearch')}
          </Text>
          <Group gap={6}>
            <Chip size="sm" checked={chips.searchNoteTitle} onChange={() => onToggle('searchNoteTitle')} data-task-chip="searchNoteTitle">
              {t('tasks.chipSearchNoteTitle')}
            </Chip>
          </Group>
          <Text size="xs" fw={600} c="dimmed" tt="uppercase">
            {t('search.chips.whatToShow')}
          </Text>
          <Group gap={6}>
            {SHOW_CHIPS.map(({ chip, labelKey }) => (
              <Chip key={chip} size="sm" checked={chips[chip]} onChange={() => onToggle(chip)} data-task-chip={chip}>
                {t(labelKey)}
              </Chip>
            ))}
          </Group>
          {active && (
            <Group justify="flex-end">
              <Button size="xs" variant="subtle" onClick={onReset} data-task-chips-reset="">
                {t('search.chips.reset')}
              </Button>
            </Group>
          )}
        </Stack>
      </Popover.Dropdown>
    </Popover>
  );
}
