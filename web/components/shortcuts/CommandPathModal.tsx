import { Button, Code, Group, Modal, Text } from '@mantine/core';

export interface CommandPathModalProps {
  readonly opened: boolean;
  readonly onClose: () => void;
  readonly title: string;
  readonly description: string;
  readonly command: string;
  readonly copied: boolean;
  readonly onCopy: () => void;
  readonly closeLabel: string;
  readonly copyLabel: string;
  readonly copiedLabel: string;
}

/** The whole launch command, wrapped anywhere, with close and copy buttons. */
export function CommandPathModal(props: CommandPathModalProps) {
  const { opened, onClose, title, description, command, copied, onCopy, closeLabel, copyLabel, copiedLabel } = props;
  return (
    <Modal opened={opened} onClose={onClose} title={title} size="sm" centered>
      {description !== '' && (
        <Text size="sm" c="dimmed" mb={8}>
          {description}
        </Text>
      )}
      <Code block className="commandPathCode" data-testid="command-path">
        {command}
      </Code>
      <Group justify="flex-end" gap={6} mt={12}>
        <Button variant="subtle" color="gray" size="sm" onClick={onClose}>
          {closeLabel}
        </Button>
        <Button variant="subtle" color="gray" size="sm" onClick={onCopy} data-testid="command-path-copy">
          {copied ? copiedLabel : copyLabel}
        </Button>
      </Group>
    </Modal>
  );
}
